import { vi } from "vitest";
import type { ScreenCaptureResult } from "./capture";
import { createCaptureScreenshot } from "./capture";
import { createScreenshotFlow, type ScreenshotFlowDeps, type ScreenshotSendOptions } from "./flow";
import { ScreenshotPagesStore } from "./pageStore";

export const shot = (name: string, title = ""): ScreenCaptureResult => ({
  dataUrl: `data:image/jpeg;base64,${name}`,
  width: 10,
  height: 10,
  source: title ? "window" : "screen",
  title,
});

/**
 * The flow over a fake native bridge: each capture takes the next queued screen, or rejects with
 * a queued message. `accept` decides whether the chat hook starts the answer.
 */
export function fakeFlow(overrides: Partial<ScreenshotFlowDeps> = {}) {
  const screens: (ScreenCaptureResult | string)[] = [];
  const sent: { input: string; options: ScreenshotSendOptions }[] = [];
  const errors: string[] = [];
  const state = { accept: true, extra: "", live: true, capturing: [] as boolean[] };
  let ids = 0;
  const pages = new ScreenshotPagesStore(() => `p${++ids}`);
  const invoke = vi.fn(async (cmd: string) => {
    if (cmd !== "capture_screen") throw `unknown command ${cmd}`;
    const next = screens.shift();
    if (next === undefined) throw "no screen queued";
    if (typeof next === "string") throw next;
    return next;
  });
  const capture = createCaptureScreenshot({
    invoke,
    isInShell: () => true,
    onError: (text) => errors.push(text),
    setCapturing: (on) => state.capturing.push(on),
  });
  const deps: ScreenshotFlowDeps = {
    pages,
    capture,
    sendMessage: (input, options) => {
      if (!state.accept) return Promise.resolve(false);
      sent.push({ input, options });
      options.onStarted();
      return Promise.resolve(true);
    },
    onError: (text) => errors.push(text),
    inLiveScenario: () => state.live,
    switchToInterview: vi.fn(() => {
      state.live = true;
    }),
    openLivePanel: vi.fn(),
    extraText: () => state.extra,
    clearQuestionBox: vi.fn(() => {
      state.extra = "";
    }),
    downscale: async (file) => `data:image/jpeg;base64,${await file.text()}`,
    ...overrides,
  };
  const flow = createScreenshotFlow(deps);
  const addPages = (...names: string[]) => names.forEach((name) => pages.addPage(shot(name).dataUrl));
  return { flow, deps, pages, screens, sent, errors, state, invoke, addPages };
}
