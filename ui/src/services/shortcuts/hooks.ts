import { useEffect, useMemo, useRef } from "react";
import { useSharedValue } from "../../base/lib";
import { Logger } from "../../base/log";
import { invoke, isInShell } from "../../base/native";
import { WINDOW_TOGGLE_HOTKEY } from "./hotkeys";
import { failedShortcuts, registerShortcutSet } from "./registry";

const log = new Logger("GlobalShortcut");

/** Accelerator -> what its press does. */
export type ShortcutActions = Record<string, () => void>;

/**
 * Keeps the map's accelerators registered while `enabled` holds, inside the desktop shell only.
 * A press runs the action the latest map holds, so new actions need no re-registration; a
 * different set or order of accelerators, or the flag, registers anew.
 */
export function useGlobalShortcuts(actions: ShortcutActions, enabled = true): void {
  const latest = useRef(actions);
  latest.current = actions;
  const key = JSON.stringify(Object.keys(actions));

  useEffect(() => {
    if (!enabled || !isInShell()) return;
    const set = registerShortcutSet(JSON.parse(key) as string[], (accelerator) => latest.current[accelerator]?.());
    return () => {
      void set.release();
    };
  }, [key, enabled]);
}

/** Ctrl+Shift+B shows or hides the main window for as long as the interface lives. */
export function useWindowToggleHotkey(): void {
  const actions = useMemo<ShortcutActions>(
    () => ({
      [WINDOW_TOGGLE_HOTKEY]: () => {
        invoke("toggle_window_visibility").catch((error: unknown) => log.error("Failed to toggle window visibility", error));
      },
    }),
    [],
  );
  useGlobalShortcuts(actions);
}

/** The accelerators another program holds, as of their latest registration. */
export function useFailedShortcuts(): readonly string[] {
  return useSharedValue(failedShortcuts);
}
