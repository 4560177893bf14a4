import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ZorvBridge } from "../../base/native";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const KEY = "zorv_capture_protected";
const REFUSAL = "content protection is not supported on this system: the window cannot be hidden from screen capture";

type Module = typeof import("./index");
type Call = { cmd: string; args?: Record<string, unknown> };

let calls: Call[];
let root: Root | undefined;

type Reply = "accept" | "refuse-on" | "hold";
let pending: (() => void)[];

/**
 * The desktop shell's window call. "refuse-on" answers as this Linux desktop does (on is rejected,
 * off answers null); "hold" keeps every answer until the test releases `pending`.
 */
function installShell(reply: Reply = "accept"): void {
  const shell: Partial<ZorvBridge> = {
    invoke: (cmd, args) => {
      calls.push({ cmd, args });
      if (reply === "refuse-on" && args?.value === true) return Promise.reject(REFUSAL);
      if (reply === "hold") return new Promise((resolve) => pending.push(() => resolve(null)));
      return Promise.resolve(null);
    },
    settings: {},
  };
  window.__ZORV__ = shell as ZorvBridge;
}

/** A fresh page: the stored value is read once when the module loads. */
async function startPage(stored: string | null): Promise<Module> {
  if (stored === null) localStorage.removeItem(KEY);
  else localStorage.setItem(KEY, stored);
  vi.resetModules();
  return import("./index");
}

/** Mounts a root running the applying hook and showing the value as a switch would. */
async function mount(mod: Module): Promise<HTMLElement> {
  const container = document.createElement("div");
  function AppRoot() {
    mod.useCaptureProtection();
    return <span>{mod.useCaptureProtected() ? "on" : "off"}</span>;
  }
  root = createRoot(container);
  await act(async () => root!.render(<AppRoot />));
  return container;
}

beforeEach(() => {
  calls = [];
  pending = [];
  installShell();
});
afterEach(() => {
  if (root) act(() => root!.unmount());
  root = undefined;
  delete window.__ZORV__;
  localStorage.clear();
  vi.restoreAllMocks();
});

describe("start-up", () => {
  it.each([
    { stored: null, on: false },
    { stored: "0", on: false },
    { stored: "true", on: false },
    { stored: "yes", on: false },
    { stored: " 1", on: false },
    { stored: "1", on: true },
  ])("stored $stored starts $on and applies it once", async ({ stored, on }) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const mod = await startPage(stored);
    const view = await mount(mod);
    expect(mod.isCaptureProtected()).toBe(on);
    expect(view.textContent).toBe(on ? "on" : "off");
    expect(calls).toEqual([{ cmd: "plugin:window|set_content_protected", args: { label: "main", value: on } }]);
  });

  it("counts unreadable storage as off", async () => {
    localStorage.setItem(KEY, "1");
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.resetModules();
    const mod = await import("./index");
    expect(mod.isCaptureProtected()).toBe(false);
  });
});

describe("changes", () => {
  it("writes every press but re-applies and notifies only on a change", async () => {
    const mod = await startPage(null);
    await mount(mod);
    const notified = vi.fn();
    mod.subscribeCaptureProtected(notified);
    const writes = vi.spyOn(Storage.prototype, "setItem");
    vi.spyOn(console, "error").mockImplementation(() => {});

    await act(async () => mod.setCaptureProtected(true));
    await act(async () => mod.setCaptureProtected(true));
    expect(writes.mock.calls).toEqual([
      [KEY, "1"],
      [KEY, "1"],
    ]);
    expect(notified).toHaveBeenCalledTimes(1);

    await act(async () => mod.setCaptureProtected(false));
    expect(writes.mock.calls.at(-1)).toEqual([KEY, "0"]);
    expect(calls.map((c) => c.args?.value)).toEqual([false, true, false]);
  });

  it("keeps the choice in memory when storage refuses the write", async () => {
    const mod = await startPage(null);
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    mod.setCaptureProtected(true);
    expect(mod.isCaptureProtected()).toBe(true);
  });
});

describe("the settings switch", () => {
  it("turns on only once the shell confirms the window is protected", async () => {
    installShell("hold");
    const mod = await startPage(null);
    await mount(mod);
    pending.splice(0).forEach((release) => release());
    await act(async () => mod.setCaptureProtected(true));
    expect(mod.captureProtectionSwitch().checked).toBe(false);
    await act(async () => pending.splice(0).forEach((release) => release()));
    expect(mod.captureProtectionSwitch()).toMatchObject({ checked: true, unavailable: false });
  });

  it.each([
    { when: "switched on", stored: null },
    { when: "stored on from an earlier run", stored: "1" },
  ])("where the platform refuses protection ($when): unavailable with the reason, and the choice back off", async ({ stored }) => {
    installShell("refuse-on");
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    localStorage.setItem("zorv_lang", "zh");
    const mod = await startPage(stored);
    const view = await mount(mod);
    if (stored === null) await act(async () => mod.setCaptureProtected(true));

    const lines = errors.mock.calls.map((args) => args.map(String).join(" "));
    expect(lines.some((l) => l.includes("ERROR [CaptureProtection]: Failed to set content protection"))).toBe(true);
    expect(calls.map((c) => c.args?.value)).toEqual(stored === null ? [false, true, false] : [true, false]);
    expect(mod.isCaptureProtected()).toBe(false);
    expect(localStorage.getItem(KEY)).toBe("0");
    expect(view.textContent).toBe("off");
    // Switching off afterwards succeeds, yet the platform still cannot protect the window.
    expect(mod.captureProtectionSwitch()).toMatchObject({ checked: false, unavailable: true });
    expect(mod.captureProtectionSwitch().detail).toMatch(/^这台电脑的系统不支持/);
  });

  it("says so in English too, and never names Windows", async () => {
    installShell("refuse-on");
    vi.spyOn(console, "error").mockImplementation(() => {});
    localStorage.setItem("zorv_lang", "en");
    const mod = await startPage(null);
    await mount(mod);
    expect(mod.captureProtectionSwitch().detail).not.toMatch(/Windows/);
    await act(async () => mod.setCaptureProtected(true));
    expect(mod.captureProtectionSwitch().detail).toMatch(/^Not available on this system/);
  });

  it("logs nothing when switching off succeeds", async () => {
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    const mod = await startPage("1");
    await mount(mod);
    errors.mockClear();
    await act(async () => mod.setCaptureProtected(false));
    expect(errors).not.toHaveBeenCalled();
    expect(mod.captureProtectionSwitch()).toMatchObject({ checked: false, unavailable: false });
  });
});

it("calls nothing outside the desktop shell", async () => {
  delete window.__ZORV__;
  const errors = vi.spyOn(console, "error").mockImplementation(() => {});
  const mod = await startPage("1");
  await mount(mod);
  await act(async () => mod.setCaptureProtected(false));
  await act(async () => mod.setCaptureProtected(true));
  expect(calls).toEqual([]);
  expect(errors).not.toHaveBeenCalled();
});
