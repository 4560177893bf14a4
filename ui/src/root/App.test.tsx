import { act } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { click, mount, type Mounted } from "../base/lib/dom.testutil";
import { setUiLanguage } from "../base/i18n";
import type { ZorvBridge } from "../base/native";
import { currentSettings, updateSettings } from "../services/settings";
import { App } from "./App";

const flush = () => act(async () => {});

function type(element: Element | null, value: string) {
  const input = element as HTMLInputElement;
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

const activeName = () => {
  const { profiles, activeProfileId } = currentSettings();
  return profiles.find((p) => p.id === activeProfileId)?.name;
};

let page: Mounted;
const $ = (selector: string) => page.container.querySelector<HTMLElement>(selector);

beforeEach(() => setUiLanguage("zh"));
afterEach(() => {
  page.unmount();
  delete window.__ZORV__;
});

describe("settings from the title bar", () => {
  it("opens the panel, stores the typed key before the settings, then closes", async () => {
    page = mount(<App />);
    await flush();
    act(() => updateSettings({ provider: "deepseek", model: "deepseek-chat", whisperProvider: "groq" }));
    expect(page.byTestId("save")).toBeNull();

    click($('[aria-label="设置"]'));
    expect(page.byTestId("save")).not.toBeNull();

    // From here on the key store is the shell's: hold its answer to see what is saved meanwhile.
    const calls: string[] = [];
    let storeKey: () => void = () => {};
    window.__ZORV__ = {
      invoke: (cmd: string, args?: Record<string, unknown>) => {
        calls.push(`${cmd} ${JSON.stringify(args)}`);
        return cmd === "set_secret" ? new Promise((resolve) => (storeKey = () => resolve(null))) : Promise.resolve(null);
      },
      listen: async () => () => {},
      registerChannel: () => 1,
      unregisterChannel: () => {},
      settings: {},
    } satisfies ZorvBridge;

    click($('[data-section="ai"]'));
    type(page.byTestId("key-deepseek")!.querySelector("input"), "sk-typed-key-0000000");
    click($('[data-section="profile"]'));
    type(page.byTestId("profile-name"), "Typed profile");
    click(page.byTestId("save"));
    await flush();

    expect(calls.filter((c) => c.startsWith("set_secret"))).toEqual([`set_secret {"name":"deepseek","value":"sk-typed-key-0000000"}`]);
    expect(activeName()).not.toBe("Typed profile");
    expect(page.byTestId("save")).not.toBeNull();

    storeKey();
    await flush();
    expect(activeName()).toBe("Typed profile");
    expect(page.byTestId("save")).toBeNull();
    // The whole page renders here, which takes several seconds on a machine busy with other runs.
  }, 20_000);
});
