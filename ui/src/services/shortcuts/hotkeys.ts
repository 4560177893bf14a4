import { bilingual_text } from "../../base/i18n";

/** The program's hotkeys by name, in the plugin's accelerator notation. */
export const HOTKEYS = {
  commit: "Ctrl+Shift+Space",
  discard: "Ctrl+Shift+X",
  stop: "Ctrl+Shift+S",
  prev: "Ctrl+Shift+Comma",
  next: "Ctrl+Shift+Period",
  clickThrough: "Ctrl+Shift+G",
  screenshot: "Ctrl+Shift+1",
  addPage: "Ctrl+Shift+2",
  extendLast: "Ctrl+Shift+3",
  solvePages: "Ctrl+Shift+Enter",
  scrollUp: "Ctrl+Alt+PageUp",
  scrollDown: "Ctrl+Alt+PageDown",
} as const;

export type HotkeyName = keyof typeof HOTKEYS;

/** Shows or hides the main window; registered for as long as the interface lives. */
export const WINDOW_TOGGLE_HOTKEY = "Ctrl+Shift+B";

/** The accelerator as the user reads it: "Ctrl+Shift+Comma" becomes "Ctrl+Shift+,". */
export function displayAccelerator(accelerator: string): string {
  return accelerator.replace("Comma", ",").replace("Period", ".");
}

export interface ShortcutInfo {
  key: string;
  description: string;
  formatted: string;
}

function platformName(): string {
  return typeof navigator === "undefined" ? "" : (navigator.platform ?? "");
}

/** The window toggle as the settings panel shows it. */
export function windowToggleShortcutInfo(): ShortcutInfo {
  return {
    key: WINDOW_TOGGLE_HOTKEY,
    description: bilingual_text("显示/隐藏窗口", "show/hide the window"),
    formatted: platformName().toUpperCase().includes("MAC") ? "⌃⇧B" : WINDOW_TOGGLE_HOTKEY,
  };
}
