import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../base/lib/dom.testutil";
import { setUiLanguage } from "../base/i18n";
import type { ZorvBridge } from "../base/native";
import { TitleBar, type TitleBarProps } from "./TitleBar";

const flush = () => act(async () => {});

/** The shell as far as the title bar asks it: whether a tray host shows the icon. */
function shellWithTray(tray: { shown: boolean }): ZorvBridge {
  return {
    invoke: async (cmd, args) => {
      if (cmd !== "plugin:tray|is_shown") throw `Command ${cmd} not found`;
      if (typeof args?.id !== "string") throw "invalid args `id` for command `plugin:tray|is_shown`: missing required key id";
      return args.id === "main" && tray.shown;
    },
    listen: async () => () => {},
    registerChannel: () => 1,
    unregisterChannel: () => {},
    settings: {},
  };
}

let page: Mounted;
let props: TitleBarProps;
const hideButton = () => page.container.querySelector<HTMLElement>('[aria-label="Hide to tray"]')!;

beforeEach(() => {
  setUiLanguage("en");
  const noop = () => {};
  props = {
    title: "Zorv AI",
    currentMode: "interview",
    onModeChange: noop,
    hasMessages: false,
    listening: false,
    liveOpen: false,
    onHistory: noop,
    onToggleLive: noop,
    onSettings: noop,
    onMinimize: vi.fn(),
    onHide: vi.fn(),
    onQuit: noop,
    onStartDrag: noop,
  };
});
afterEach(() => {
  page.unmount();
  delete window.__ZORV__;
});

describe("Hide to tray", () => {
  it.each([
    ["a tray host shows the icon", { shown: true }, "hide"],
    ["no tray host shows it", { shown: false }, "minimize"],
    ["outside the desktop shell", null, "minimize"],
  ] as const)("when %s it does %s", async (_, tray, expected) => {
    if (tray) window.__ZORV__ = shellWithTray({ ...tray });
    page = mount(<TitleBar {...props} />);
    await flush();
    click(hideButton());
    await flush();
    expect(props.onHide).toHaveBeenCalledTimes(expected === "hide" ? 1 : 0);
    expect(props.onMinimize).toHaveBeenCalledTimes(expected === "minimize" ? 1 : 0);
    expect(hideButton().title).toBe(
      expected === "hide"
        ? "Hide to tray (click the Zorv AI icon in your desktop panel to restore)"
        : "Hide to tray (this desktop shows no tray icon, so the window is minimized instead)",
    );
  });

  it("follows a tray host that appears after start", async () => {
    const tray = { shown: false };
    window.__ZORV__ = shellWithTray(tray);
    page = mount(<TitleBar {...props} />);
    await flush();
    expect(hideButton().title).toMatch(/minimized instead/);

    tray.shown = true;
    act(() => hideButton().dispatchEvent(new MouseEvent("mouseover", { bubbles: true })));
    await flush();
    expect(hideButton().title).toBe("Hide to tray (click the Zorv AI icon in your desktop panel to restore)");
    click(hideButton());
    await flush();
    expect(props.onHide).toHaveBeenCalledTimes(1);
    expect(props.onMinimize).not.toHaveBeenCalled();
  });
});
