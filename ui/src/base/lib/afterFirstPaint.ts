// Work the first screen does not need waits for it: the first frame is painted, then this resolves.
// A window that is not shown paints no frame, so a timer ends the wait in any case.
import { useEffect, useState } from "react";

/** The longest wait, for a page that paints no frame (a hidden window). */
export const FIRST_PAINT_WAIT_MS = 1000;

let firstPaint: Promise<void> | undefined;

function nextPaint(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, FIRST_PAINT_WAIT_MS);
    const done = () => {
      clearTimeout(timer);
      resolve();
    };
    // The frame callback runs before that frame is painted; a task queued from it runs after.
    if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => setTimeout(done, 0));
  });
}

/** Resolves once the page's first frame has been painted (the same promise for every caller). */
export function afterFirstPaint(): Promise<void> {
  firstPaint ??= nextPaint();
  return firstPaint;
}

/** Forgets the first paint, so a test's page starts over. */
export function resetFirstPaint(): void {
  firstPaint = undefined;
}

/** False until the page's first frame has been painted, then true. */
export function useFirstPaintDone(): boolean {
  const [done, setDone] = useState(false);
  useEffect(() => {
    let mounted = true;
    void afterFirstPaint().then(() => mounted && setDone(true));
    return () => {
      mounted = false;
    };
  }, []);
  return done;
}
