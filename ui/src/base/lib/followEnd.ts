// A scrolling list that keeps its end in view while the user stays near it: scrolling further
// than `distance` px from the end stops following, scrolling back within it or a new item starts
// it again.
import { useCallback, useLayoutEffect, useRef, type RefObject } from "react";

export interface FollowEnd {
  /** Whether the list follows its end in this render: a windowed list then draws its end. */
  following: boolean;
  /** To be called on every scroll of the scroller. */
  onScroll(): void;
  /** Stops following until the user scrolls back to the end or an item is added (a jump to an item). */
  stop(): void;
}

export function useFollowEnd(scroller: RefObject<HTMLElement | null>, count: number, distance: number, enabled = true): FollowEnd {
  const following = useRef(enabled);
  // A new item turns following back on before the list works out what to draw, so the end is drawn.
  const seenCount = useRef(count);
  if (enabled && count !== seenCount.current) following.current = true;
  seenCount.current = count;

  // While following, every draw (a new item, streamed text, an item measured at last) keeps the end
  // in view. An empty list has no end to keep, and reading its layout would force one before the
  // first paint.
  useLayoutEffect(() => {
    const el = scroller.current;
    if (enabled && following.current && count > 0 && el) el.scrollTop = el.scrollHeight;
  });

  const onScroll = useCallback(() => {
    const el = scroller.current;
    if (enabled && el) following.current = el.scrollHeight - el.scrollTop - el.clientHeight <= distance;
  }, [scroller, enabled, distance]);
  const stop = useCallback(() => {
    following.current = false;
  }, []);

  return { following: following.current, onScroll, stop };
}
