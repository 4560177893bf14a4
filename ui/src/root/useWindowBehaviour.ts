// The window-level effects of the root: title, click-through and split-view widening. Window
// plugin failures are logged and otherwise ignored.
import { useCallback, useEffect, useState } from "react";
import { isInShell, type AppWindow } from "../base/native";
import { log, widenForSplitView } from "./windowOps";

/** The window (inside the shell) or the document (outside it) carries `title`. */
export function useWindowTitle(win: Pick<AppWindow, "setTitle">, title: string): void {
  useEffect(() => {
    if (isInShell()) win.setTitle(title).catch((error: unknown) => log.warn("Failed to set window title", { error: String(error) }));
    else document.title = title;
  }, [title, win]);
}

/**
 * Click-through exists only in the open overlay: closing the live panel or switching to split view
 * turns it off, so clicks always reach the window again when the user needs them. A toggle where it
 * is not allowed does nothing, so it cannot switch on later by itself.
 */
export function useClickThrough(
  win: Pick<AppWindow, "setIgnoreCursorEvents">,
  { liveOpen, split }: { liveOpen: boolean; split: boolean },
): [boolean, () => void] {
  const [wanted, setWanted] = useState(false);
  const allowed = liveOpen && !split;
  const on = wanted && allowed;
  useEffect(() => {
    if (!allowed) setWanted(false);
  }, [allowed]);
  useEffect(() => {
    if (!isInShell()) return;
    win.setIgnoreCursorEvents(on).catch((error: unknown) => log.warn("Failed to set click-through", { error: String(error) }));
  }, [on, win]);
  const toggle = useCallback(() => {
    if (allowed) setWanted((current) => !current);
  }, [allowed]);
  return [on, toggle];
}

/** Split view needs room for two columns: a narrow window is widened whenever split view opens. */
export function useSplitViewWidening(win: Pick<AppWindow, "scaleFactor" | "innerSize" | "setSize">, splitShown: boolean): void {
  useEffect(() => {
    if (splitShown && isInShell()) void widenForSplitView(win);
  }, [splitShown, win]);
}
