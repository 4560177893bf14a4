import { beforeEach, describe, expect, it, vi } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { scrollAnswer } from "./answerScroll";
import { quitApp, rootBackground, startsDrag, widenForSplitView, windowTitle } from "./windowOps";

beforeEach(() => setUiLanguage("en"));

describe("window operations", () => {
  it("names the window discreetly", () => {
    expect(windowTitle(true)).toBe("Zorv");
    expect(windowTitle(false)).toBe("Zorv AI");
  });

  it("keeps listening when quitting is cancelled, stops before closing when confirmed", async () => {
    const order: string[] = [];
    const deps = {
      confirm: vi.fn(() => false),
      stopListening: vi.fn(async () => void order.push("stop")),
      window: { close: vi.fn(async () => void order.push("close")) },
    };
    await quitApp({ ...deps, listening: true });
    expect(deps.confirm).toHaveBeenCalledWith("Still listening. Quit anyway?");
    expect(order).toEqual([]);
    deps.confirm.mockReturnValue(true);
    await quitApp({ ...deps, listening: true });
    expect(order).toEqual(["stop", "close"]);
    deps.confirm.mockClear();
    await quitApp({ ...deps, listening: false });
    expect(deps.confirm).not.toHaveBeenCalled();
  });

  it.each([
    [700, 400, { width: 820, height: 520 }],
    [700, 600, { width: 820, height: 600 }],
    [760, 400, undefined],
  ])("widens a %sx%s logical window for split view", async (w, h, expected) => {
    const setSize = vi.fn(async () => {});
    await widenForSplitView({ scaleFactor: async () => 2, innerSize: async () => ({ width: w * 2, height: h * 2 }), setSize });
    if (expected) expect(setSize).toHaveBeenCalledWith(expected);
    else expect(setSize).not.toHaveBeenCalled();
  });

  it("drags from the bar but not from its controls", () => {
    const bar = document.createElement("header");
    bar.innerHTML = `<span id="t">Zorv</span><button><svg id="icon"></svg></button><span data-scenario-menu><span id="menu"></span></span>`;
    const at = (id: string) => bar.querySelector(`#${id}`);
    expect(startsDrag(at("t"), 0)).toBe(true);
    expect(startsDrag(at("t"), 2)).toBe(false);
    expect(startsDrag(at("icon"), 0)).toBe(false);
    expect(startsDrag(at("menu"), 0)).toBe(false);
  });

  it.each([
    [
      { liveOpen: true, split: false, opacity: 0.7 },
      "linear-gradient(to bottom, color-mix(in srgb, var(--color-surface) 70%, transparent), color-mix(in srgb, var(--color-surface-2) 70%, transparent))",
    ],
    [{ liveOpen: true, split: false, opacity: 1 }, undefined],
    [{ liveOpen: true, split: true, opacity: 0.7 }, undefined],
    [{ liveOpen: false, split: false, opacity: 0.7 }, undefined],
  ])("window background for %o", (inputs, background) => {
    expect(rootBackground(inputs)?.background).toBe(background);
  });

  it("scrolls the first marked answer area by 0.8 of its visible height", () => {
    const root = document.createElement("div");
    root.innerHTML = `<div data-answer-scroll id="a"></div><div data-answer-scroll id="b"></div>`;
    const [a, b] = Array.from(root.children) as HTMLElement[];
    Object.defineProperty(a, "clientHeight", { value: 300 });
    scrollAnswer(1, root);
    scrollAnswer(1, root);
    expect(a.scrollTop).toBe(480);
    scrollAnswer(-1, root);
    expect(a.scrollTop).toBe(240);
    expect(b.scrollTop).toBe(0);
  });
});
