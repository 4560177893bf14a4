import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { installFakeShortcutShell, type FakeShortcutShell } from "./fakeShortcutShell.testutil";
import {
  HOTKEYS,
  ShortcutHelp,
  displayAccelerator,
  failedShortcuts,
  registerShortcutSet,
  useGlobalShortcuts,
  useWindowToggleHotkey,
  windowToggleShortcutInfo,
  type ShortcutActions,
} from ".";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let shell: FakeShortcutShell;
let errors: string[];

beforeEach(() => {
  shell = installFakeShortcutShell();
  failedShortcuts.set([]);
  errors = [];
  vi.spyOn(console, "error").mockImplementation((line: unknown) => {
    errors.push(String(line));
  });
});
afterEach(() => shell.uninstall());

const pluginCalls = () =>
  shell.calls.map((c) => `${c.cmd.replace("plugin:global-shortcut|", "")} ${JSON.stringify(c.args.shortcuts ?? c.args.shortcut)}`);
const settle = () => new Promise((r) => setTimeout(r, 0));

describe("registerShortcutSet", () => {
  it("takes over an accelerator that is already registered and acts only on presses", async () => {
    shell.registered.set("Ctrl+Shift+B", 99); // left over from an earlier page load
    const pressed: string[] = [];
    const set = registerShortcutSet(["Ctrl+Shift+B", "Ctrl+Shift+X"], (a) => pressed.push(a));
    await set.ready;
    expect(pluginCalls()).toEqual([
      'is_registered "Ctrl+Shift+B"',
      'unregister ["Ctrl+Shift+B"]',
      'register ["Ctrl+Shift+B"]',
      'is_registered "Ctrl+Shift+X"',
      'register ["Ctrl+Shift+X"]',
    ]);
    shell.key("Ctrl+Shift+B", "Pressed");
    shell.key("Ctrl+Shift+B", "Released");
    shell.key("Ctrl+Shift+X", "Pressed");
    expect(pressed).toEqual(["Ctrl+Shift+B", "Ctrl+Shift+X"]);

    await set.release();
    expect(shell.registered.size).toBe(0);
    shell.key("Ctrl+Shift+B", "Pressed");
    expect(pressed).toHaveLength(2);
  });

  it("lists a hotkey another program holds and keeps the rest of the set working", async () => {
    shell.heldElsewhere.add("Ctrl+Shift+G");
    const pressed: string[] = [];
    const set = registerShortcutSet(["Ctrl+Shift+G", "Ctrl+Shift+1"], (a) => pressed.push(a));
    await set.ready;
    expect(failedShortcuts.get()).toEqual(["Ctrl+Shift+G"]);
    expect(errors.some((e) => e.includes("Failed to register shortcut Ctrl+Shift+G"))).toBe(true);
    shell.key("Ctrl+Shift+1", "Pressed");
    expect(pressed).toEqual(["Ctrl+Shift+1"]);
    await set.release();
    // Only what was registered is released.
    expect(pluginCalls().filter((c) => c.startsWith("unregister"))).toEqual(['unregister ["Ctrl+Shift+1"]']);

    // The list keeps it until a later registration succeeds.
    shell.heldElsewhere.clear();
    await registerShortcutSet(["Ctrl+Shift+G"], () => {}).ready;
    expect(failedShortcuts.get()).toEqual([]);
  });

  it("never registers a set torn down before its turn, and releases one torn down mid-way right after", async () => {
    const resume = shell.hold("plugin:global-shortcut|register");
    const first = registerShortcutSet(["Ctrl+Shift+1", "Ctrl+Shift+2"], () => {});
    const second = registerShortcutSet(["Ctrl+Shift+3"], () => {});
    await settle();
    const firstReleased = first.release();
    const secondReleased = second.release();
    resume();
    await Promise.all([firstReleased, secondReleased]);
    expect(pluginCalls()).toEqual([
      'is_registered "Ctrl+Shift+1"',
      'register ["Ctrl+Shift+1"]',
      'is_registered "Ctrl+Shift+2"',
      'register ["Ctrl+Shift+2"]',
      'unregister ["Ctrl+Shift+1"]',
      'unregister ["Ctrl+Shift+2"]',
    ]);
    expect(shell.registered.size).toBe(0);
  });

  it("logs a failed release and goes on with the next", async () => {
    const set = registerShortcutSet(["Ctrl+Shift+1", "Ctrl+Shift+2"], () => {});
    await set.ready;
    shell.failing.set("plugin:global-shortcut|unregister", "gone");
    await set.release();
    expect(pluginCalls().filter((c) => c.startsWith("unregister"))).toHaveLength(2);
    expect(errors.filter((e) => e.includes("Failed to unregister shortcut Ctrl+Shift+"))).toHaveLength(2);
  });
});

describe("useGlobalShortcuts", () => {
  let root: Root;
  let render: (actions: ShortcutActions, enabled?: boolean) => Promise<void>;

  beforeEach(() => {
    root = createRoot(document.createElement("div"));
    function Probe({ actions, enabled }: { actions: ShortcutActions; enabled?: boolean }) {
      useGlobalShortcuts(actions, enabled);
      return null;
    }
    render = async (actions, enabled) => {
      await act(async () => root.render(<Probe actions={actions} enabled={enabled} />));
      await act(settle);
    };
  });
  afterEach(() => act(() => root.unmount()));

  it("runs the latest action without re-registering; a new order or the flag re-registers", async () => {
    const seen: string[] = [];
    await render({ [HOTKEYS.commit]: () => seen.push("old"), [HOTKEYS.stop]: () => {} });
    const registrations = () => pluginCalls().filter((c) => c.startsWith("register")).length;
    expect(registrations()).toBe(2);

    await render({ [HOTKEYS.commit]: () => seen.push("new"), [HOTKEYS.stop]: () => {} });
    shell.key(HOTKEYS.commit, "Pressed");
    expect(seen).toEqual(["new"]);
    expect(registrations()).toBe(2);

    await render({ [HOTKEYS.stop]: () => {}, [HOTKEYS.commit]: () => {} });
    expect(registrations()).toBe(4);

    await render({ [HOTKEYS.stop]: () => {}, [HOTKEYS.commit]: () => {} }, false);
    expect(shell.registered.size).toBe(0);
  });

  it("does nothing outside the desktop shell", async () => {
    shell.uninstall();
    await render({ [HOTKEYS.commit]: () => {} });
    expect(shell.calls).toEqual([]);
  });

  it("toggles the window with Ctrl+Shift+B and logs a failing toggle", async () => {
    function Toggle() {
      useWindowToggleHotkey();
      return null;
    }
    await act(async () => root.render(<Toggle />));
    await act(settle);
    shell.key("Ctrl+Shift+B", "Pressed");
    shell.key("Ctrl+Shift+B", "Released");
    await settle();
    expect(shell.calls.filter((c) => c.cmd === "toggle_window_visibility")).toHaveLength(1);

    shell.failing.set("toggle_window_visibility", "no window");
    shell.key("Ctrl+Shift+B", "Pressed");
    await settle();
    expect(errors.some((e) => e.includes("Failed to toggle window visibility"))).toBe(true);
  });
});

describe("display", () => {
  it("shows punctuation keys as their characters", () => {
    expect(displayAccelerator("Ctrl+Shift+Comma")).toBe("Ctrl+Shift+,");
    expect(displayAccelerator("Ctrl+Shift+Period")).toBe("Ctrl+Shift+.");
    expect(displayAccelerator("Ctrl+Alt+PageUp")).toBe("Ctrl+Alt+PageUp");
  });

  it("formats the window toggle for the platform", () => {
    setUiLanguage("en");
    vi.spyOn(navigator, "platform", "get").mockReturnValue("MacIntel");
    expect(windowToggleShortcutInfo()).toEqual({ key: "Ctrl+Shift+B", description: "show/hide the window", formatted: "⌃⇧B" });
    vi.spyOn(navigator, "platform", "get").mockReturnValue("Linux x86_64");
    expect(windowToggleShortcutInfo().formatted).toBe("Ctrl+Shift+B");
  });

  it("marks a hotkey another program holds in the help list", async () => {
    setUiLanguage("en");
    const host = document.createElement("div");
    const root = createRoot(host);
    await act(async () => root.render(<ShortcutHelp />));
    expect(host.textContent).toContain("Ctrl+Shift+,");
    expect(host.textContent).not.toContain("used by another app");
    await act(async () => {
      failedShortcuts.set(["Ctrl+Shift+G"]);
    });
    const items = [...host.querySelectorAll("li")].map((li) => li.textContent);
    expect(items.filter((t) => t?.includes("used by another app"))).toEqual([
      "Toggle click-through (overlay)Ctrl+Shift+Gused by another app",
    ]);
    expect(items).toHaveLength(13);
    act(() => root.unmount());
  });
});
