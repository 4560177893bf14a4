import { HOTKEYS, useGlobalShortcuts, type ShortcutActions } from "../shortcuts";
import type { ScreenshotFlow } from "./flow";

/** The screenshot hotkeys; the solve hotkey exists only while pages are collected. */
export function screenshotHotkeyActions(flow: ScreenshotFlow, hasPages: boolean): ShortcutActions {
  const actions: ShortcutActions = {
    [HOTKEYS.screenshot]: () => void flow.screenshotAndSolve(),
    [HOTKEYS.addPage]: () => void flow.capturePage(),
    [HOTKEYS.extendLast]: () => void flow.extendLastProblem(),
  };
  if (hasPages) actions[HOTKEYS.solvePages] = () => flow.solveCollected();
  return actions;
}

/** Keeps the screenshot hotkeys registered while the live panel is open. */
export function useScreenshotHotkeys(flow: ScreenshotFlow, livePanelOpen: boolean, hasPages: boolean): void {
  useGlobalShortcuts(screenshotHotkeyActions(flow, hasPages), livePanelOpen);
}
