import { HOTKEYS, type ShortcutActions } from "../../services/shortcuts";
import type { ScreenshotFlow } from "./flow";

/** The screenshot hotkeys of the live panel (solving collected pages is a group of its own). */
export function screenshotHotkeyActions(flow: ScreenshotFlow): ShortcutActions {
  return {
    [HOTKEYS.screenshot]: () => void flow.screenshotAndSolve(),
    [HOTKEYS.addPage]: () => void flow.capturePage(),
    [HOTKEYS.extendLast]: () => void flow.extendLastProblem(),
  };
}
