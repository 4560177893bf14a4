import { describe, expect, it, vi } from "vitest";
import type { ScreenshotFlow } from "../screenshot/screenshotPages";
import { rootHotkeyGroups, type HotkeyConditions } from "./hotkeyGroups";

const idle: HotkeyConditions = {
  listening: false,
  overlay: true,
  liveOpen: false,
  clickThrough: false,
  hasPages: false,
  mockAnswering: false,
};

function fixture() {
  const screenshots = {
    screenshotAndSolve: vi.fn(async () => {}),
    capturePage: vi.fn(async () => {}),
    extendLastProblem: vi.fn(async () => {}),
    solveCollected: vi.fn(),
  } as unknown as ScreenshotFlow;
  const actions = {
    commitNow: vi.fn(),
    discard: vi.fn(),
    stopAnswer: vi.fn(),
    previousPair: vi.fn(),
    nextPair: vi.fn(),
    toggleClickThrough: vi.fn(),
    screenshots,
    scrollAnswer: vi.fn(),
    mockNext: vi.fn(),
  };
  return actions;
}

/** The accelerators registered under `conditions`. */
const active = (over: Partial<HotkeyConditions>) =>
  rootHotkeyGroups({ ...idle, ...over }, fixture())
    .filter((g) => g.active)
    .flatMap((g) => Object.keys(g.actions));

describe("root hotkey groups", () => {
  it.each([
    [{}, []],
    [
      { listening: true, liveOpen: true, overlay: false },
      [
        "Ctrl+Shift+Space",
        "Ctrl+Shift+X",
        "Ctrl+Shift+S",
        "Ctrl+Shift+G",
        "Ctrl+Shift+1",
        "Ctrl+Shift+2",
        "Ctrl+Shift+3",
        "Ctrl+Alt+PageUp",
        "Ctrl+Alt+PageDown",
      ],
    ],
    [{ listening: true }, ["Ctrl+Shift+Space", "Ctrl+Shift+X", "Ctrl+Shift+S", "Ctrl+Shift+Comma", "Ctrl+Shift+Period"]],
    [
      { liveOpen: true, hasPages: true },
      ["Ctrl+Shift+G", "Ctrl+Shift+1", "Ctrl+Shift+2", "Ctrl+Shift+3", "Ctrl+Alt+PageUp", "Ctrl+Alt+PageDown", "Ctrl+Shift+Enter"],
    ],
    [{ hasPages: true }, []],
    // Click-through left on keeps the key that turns it off.
    [{ clickThrough: true }, ["Ctrl+Shift+G"]],
    [{ mockAnswering: true }, ["Ctrl+Shift+Space"]],
  ])("%o registers %o", (over, accelerators) => {
    expect(active(over)).toEqual(accelerators);
  });

  it("each key runs its own action", () => {
    const actions = fixture();
    const byKey = Object.assign(
      {},
      ...rootHotkeyGroups({ ...idle, liveOpen: true, listening: true, hasPages: true }, actions).map((g) => g.actions),
    );
    byKey["Ctrl+Alt+PageUp"]();
    byKey["Ctrl+Alt+PageDown"]();
    byKey["Ctrl+Shift+Enter"]();
    byKey["Ctrl+Shift+Comma"]();
    byKey["Ctrl+Shift+1"]();
    byKey["Ctrl+Shift+2"]();
    byKey["Ctrl+Shift+3"]();
    expect(actions.scrollAnswer.mock.calls).toEqual([[-1], [1]]);
    expect(actions.screenshots.solveCollected).toHaveBeenCalledTimes(1);
    expect(actions.previousPair).toHaveBeenCalledTimes(1);
    expect(actions.screenshots.screenshotAndSolve).toHaveBeenCalledTimes(1);
    expect(actions.screenshots.capturePage).toHaveBeenCalledTimes(1);
    expect(actions.screenshots.extendLastProblem).toHaveBeenCalledTimes(1);
    const mock = rootHotkeyGroups({ ...idle, mockAnswering: true }, actions).find((g) => g.name === "mock")!;
    mock.actions["Ctrl+Shift+Space"]();
    expect(actions.mockNext).toHaveBeenCalledTimes(1);
    expect(actions.commitNow).not.toHaveBeenCalled();
  });
});
