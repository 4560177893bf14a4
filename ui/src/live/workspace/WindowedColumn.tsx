// A column of cards in the workspace's scrolling main area that draws only the cards on screen
// (and a margin), so a long session's record list keeps a short page; the space of the others is
// kept above and below, so the scroll bar and position stay those of the whole column.
import { useEffect, type ReactNode, type RefObject } from "react";
import { useFollowEnd } from "../../base/lib/followEnd";
import { useWindowedList } from "../../base/lib/windowedList";

/** Space between cards, in px (the column's former gap-1.5). */
const GAP_PX = 6;
/** Within this distance of the end the column counts as following it. */
const FOLLOW_DISTANCE_PX = 40;

export interface WindowedColumnProps<T> {
  items: readonly T[];
  keyOf(item: T): string;
  render(item: T): ReactNode;
  /** The element that scrolls the column. */
  scroller: RefObject<HTMLElement | null>;
  /** Height of a card not drawn yet, in px. */
  estimate: number;
  /** A new card scrolls the end into view (the record list); otherwise the view stays put. */
  followEnd?: boolean;
}

export function WindowedColumn<T>({ items, keyOf, render, scroller, estimate, followEnd = false }: WindowedColumnProps<T>) {
  const keys = items.map(keyOf);
  const follow = useFollowEnd(scroller, items.length, FOLLOW_DISTANCE_PX, followEnd);
  const windowed = useWindowedList(keys, { scroller, estimate, gap: GAP_PX, atEnd: follow.following });

  // The scroller belongs to the workspace, so the column listens to it rather than owning it.
  const { onScroll } = windowed;
  const { onScroll: onFollowScroll } = follow;
  useEffect(() => {
    const el = scroller.current;
    if (!el) return;
    const scrolled = () => {
      onFollowScroll();
      onScroll();
    };
    el.addEventListener("scroll", scrolled, { passive: true });
    return () => el.removeEventListener("scroll", scrolled);
  }, [scroller, onFollowScroll, onScroll]);

  return (
    <div className="flex flex-col">
      <div aria-hidden className="shrink-0" style={{ height: windowed.before }} data-testid="column-before" />
      {items.slice(windowed.start, windowed.end).map((item, j) => {
        const key = keyOf(item);
        return (
          <div key={key} ref={windowed.measure(key)} className="flex shrink-0 flex-col" style={j > 0 ? { marginTop: GAP_PX } : undefined}>
            {render(item)}
          </div>
        );
      })}
      <div aria-hidden className="shrink-0" style={{ height: windowed.after }} data-testid="column-after" />
    </div>
  );
}
