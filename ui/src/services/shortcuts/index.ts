export { HOTKEYS, WINDOW_TOGGLE_HOTKEY, displayAccelerator, windowToggleShortcutInfo, type HotkeyName, type ShortcutInfo } from "./hotkeys";
export { failedShortcuts, registerShortcutSet, type ShortcutSet } from "./registry";
export { useGlobalShortcuts, useWindowToggleHotkey, useFailedShortcuts, type ShortcutActions } from "./hooks";
export { ShortcutHelp } from "./ShortcutHelp";
