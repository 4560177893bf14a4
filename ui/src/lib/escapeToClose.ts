import { useEffect, useRef } from "react";

// Handlers of the dialogs that take Escape, in the order they became active: the last one is the
// dialog on top. One listener in the window's capture phase serves them all, so Escape reaches only
// the topmost dialog and nothing else on the page (not the panel a dialog was opened from).
const stack: { current: () => void }[] = [];

function onKeyDown(event: KeyboardEvent) {
  if (event.key !== "Escape" || stack.length === 0) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  stack[stack.length - 1].current();
}

/** While `active`, Escape runs `onEscape` (when no dialog became active after this one) and goes no further. */
export function useEscapeToClose(active: boolean, onEscape: () => void): void {
  const latest = useRef(onEscape);
  latest.current = onEscape;
  useEffect(() => {
    if (!active) return;
    const entry = latest;
    stack.push(entry);
    if (stack.length === 1) window.addEventListener("keydown", onKeyDown, true);
    return () => {
      stack.splice(stack.indexOf(entry), 1);
      if (stack.length === 0) window.removeEventListener("keydown", onKeyDown, true);
    };
  }, [active]);
}
