import { useEffect, useRef } from "react";

// The handlers of the dialogs that take Escape, in the order they became active. One listener in
// the window's capture phase serves them all: Escape reaches only the dialog on top (the highest
// stacking layer, of those the one opened last) and nothing else on the page, not the panel a
// dialog was opened from.
interface Entry {
  layer: number;
  handler: { current: () => void };
}
const active: Entry[] = [];

function topmost(): Entry | undefined {
  let top: Entry | undefined;
  for (const entry of active) if (!top || entry.layer >= top.layer) top = entry;
  return top;
}

function onKeyDown(event: KeyboardEvent) {
  const top = event.key === "Escape" ? topmost() : undefined;
  if (!top) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  top.handler.current();
}

/**
 * While `active`, Escape runs `onEscape` unless a dialog on a higher `layer`, or one on the same
 * layer that became active later, takes it; it goes no further.
 */
export function useEscapeToClose(isActive: boolean, onEscape: () => void, layer = 0): void {
  const latest = useRef(onEscape);
  latest.current = onEscape;
  useEffect(() => {
    if (!isActive) return;
    const entry = { layer, handler: latest };
    active.push(entry);
    if (active.length === 1) window.addEventListener("keydown", onKeyDown, true);
    return () => {
      active.splice(active.indexOf(entry), 1);
      if (active.length === 0) window.removeEventListener("keydown", onKeyDown, true);
    };
  }, [isActive, layer]);
}
