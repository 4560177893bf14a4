// The root's system-wide hotkeys in groups, each registered only while its condition holds.
// The window toggle (Ctrl+Shift+B) is not here: it lives for as long as the interface does.
import { screenshotHotkeyActions, type ScreenshotFlow } from "../screenshot/screenshotPages";
import { HOTKEYS, type ShortcutActions } from "../services/shortcuts";

export interface HotkeyConditions {
  listening: boolean;
  /** The layout is the overlay, not split view. */
  overlay: boolean;
  liveOpen: boolean;
  clickThrough: boolean;
  hasPages: boolean;
  /** A mock interview waits for the answer to its current question. */
  mockAnswering: boolean;
}

export interface RootHotkeyActions {
  commitNow(): void;
  discard(): void;
  stopAnswer(): void;
  previousPair(): void;
  nextPair(): void;
  toggleClickThrough(): void;
  screenshots: ScreenshotFlow;
  scrollAnswer(direction: -1 | 1): void;
  mockNext(): void;
}

export interface HotkeyGroup {
  name: string;
  active: boolean;
  actions: ShortcutActions;
}

export function rootHotkeyGroups(c: HotkeyConditions, a: RootHotkeyActions): HotkeyGroup[] {
  return [
    {
      name: "listening",
      active: c.listening,
      actions: { [HOTKEYS.commit]: a.commitNow, [HOTKEYS.discard]: a.discard, [HOTKEYS.stop]: a.stopAnswer },
    },
    {
      name: "pairs",
      active: c.listening && c.overlay,
      actions: { [HOTKEYS.prev]: a.previousPair, [HOTKEYS.next]: a.nextPair },
    },
    {
      // Also while it is on, so the key that turns it off is always there.
      name: "clickThrough",
      active: c.liveOpen || c.clickThrough,
      actions: { [HOTKEYS.clickThrough]: a.toggleClickThrough },
    },
    {
      name: "livePanel",
      active: c.liveOpen,
      actions: {
        ...screenshotHotkeyActions(a.screenshots),
        [HOTKEYS.scrollUp]: () => a.scrollAnswer(-1),
        [HOTKEYS.scrollDown]: () => a.scrollAnswer(1),
      },
    },
    {
      name: "solvePages",
      active: c.liveOpen && c.hasPages,
      actions: { [HOTKEYS.solvePages]: () => a.screenshots.solveCollected() },
    },
    {
      name: "mock",
      active: c.mockAnswering,
      actions: { [HOTKEYS.commit]: a.mockNext },
    },
  ];
}
