import { useEffect, useRef } from "react";

/**
 * While `active`, Escape runs `onEscape` and goes no further: the listener sits in the window's
 * capture phase, so it runs before the Escape handlers of panels underneath (the settings panel
 * under a dialog opened from it) and stops them from closing too.
 */
export function useEscapeToClose(active: boolean, onEscape: () => void): void {
  const latest = useRef(onEscape);
  latest.current = onEscape;
  useEffect(() => {
    if (!active) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      event.stopImmediatePropagation();
      latest.current();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [active]);
}
