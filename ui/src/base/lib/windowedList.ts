// A long scrolling list that renders only the items on screen (and a margin around them). Item
// heights are measured once they have been drawn and remembered by key; an item never drawn counts
// with an estimate. The space of the items left out is kept as padding above and below, so the
// scroll bar and the scroll position stay those of the whole list.
import { useCallback, useLayoutEffect, useRef, useState, type RefObject } from "react";

export interface WindowRange {
  /** First item drawn. */
  start: number;
  /** One past the last item drawn. */
  end: number;
  /** Space of the items before `start`, in px. */
  before: number;
  /** Space of the items from `end` on, in px. */
  after: number;
}

export interface WindowLayout {
  /** Top of each item, in px from the top of the list. */
  tops: number[];
  /** Height of the whole list. */
  total: number;
}

/** Where each item sits when `gap` px separate neighbours. */
export function layoutItems(heights: readonly number[], gap: number): WindowLayout {
  const tops = new Array<number>(heights.length);
  let y = 0;
  for (let i = 0; i < heights.length; i++) {
    tops[i] = y;
    y += heights[i] + gap;
  }
  return { tops, total: heights.length > 0 ? y - gap : 0 };
}

/**
 * The items that overlap [top - margin, top + viewport + margin]; at least one when the list is not
 * empty. `before` and `after` are the space the others take, gaps included.
 */
export function visibleRange(layout: WindowLayout, heights: readonly number[], top: number, viewport: number, margin: number): WindowRange {
  const count = heights.length;
  if (count === 0) return { start: 0, end: 0, before: 0, after: 0 };
  const from = top - margin;
  const to = top + viewport + margin;
  let start = 0;
  while (start < count - 1 && layout.tops[start] + heights[start] < from) start++;
  let end = start + 1;
  while (end < count && layout.tops[end] <= to) end++;
  const last = end - 1;
  return {
    start,
    end,
    before: layout.tops[start],
    after: layout.total - (layout.tops[last] + heights[last]),
  };
}

export interface WindowedListOptions {
  /** The element that scrolls the list. */
  scroller: RefObject<HTMLElement | null>;
  /** Height of an item not measured yet, in px. */
  estimate: number;
  /** Space between neighbouring items, in px. */
  gap: number;
  /** Drawn beyond each edge of the view, in px. */
  margin?: number;
  /** The view sits at the end of the list (a list following its end), whatever the last scroll said. */
  atEnd?: boolean;
}

export interface WindowedList extends WindowRange {
  /** The ref for the element of the item with this key, which measures it. */
  measure(key: string): (element: HTMLElement | null) => void;
  /** Whether the item was ever drawn (and measured). */
  wasDrawn(key: string): boolean;
  /** Top of the item at `index`, in px from the top of the list. */
  topOf(index: number): number;
  /** Call from the scroller's scroll events. */
  onScroll(): void;
}

const DEFAULT_MARGIN = 600;

/** Height of an element as drawn; 0 when it is not laid out (hidden, or no layout at all). */
const drawnHeight = (element: HTMLElement) => element.getBoundingClientRect().height;

export function useWindowedList(keys: readonly string[], options: WindowedListOptions): WindowedList {
  const { scroller, estimate, gap, margin = DEFAULT_MARGIN, atEnd = false } = options;
  const heights = useRef(new Map<string, number>());
  const elements = useRef(new Map<string, HTMLElement>());
  const refs = useRef(new Map<string, (element: HTMLElement | null) => void>());
  const [view, setView] = useState({ top: 0, height: 0 });
  const [, setMeasured] = useState(0);

  const sizes = keys.map((key) => heights.current.get(key) ?? estimate);
  const layout = layoutItems(sizes, gap);
  // Before the scroller has been laid out, the window's height stands in for it.
  const viewport = view.height > 0 ? view.height : typeof window === "undefined" ? 0 : window.innerHeight;
  const top = atEnd ? Math.max(0, layout.total - viewport) : view.top;
  const range = visibleRange(layout, sizes, top, viewport, margin);

  // What the measuring callbacks need of this render.
  const latest = useRef({ keys, layout, top });
  latest.current = { keys, layout, top };

  const readView = useCallback(() => {
    const el = scroller.current;
    if (!el) return;
    setView((v) => (v.top === el.scrollTop && v.height === el.clientHeight ? v : { top: el.scrollTop, height: el.clientHeight }));
  }, [scroller]);

  /** Stores new heights; an item above the view that changed moves the view with it. */
  const record = useCallback(
    (measured: Array<[string, number]>) => {
      let changed = false;
      let shift = 0;
      const { keys: current, layout: at, top: viewTop } = latest.current;
      for (const [key, height] of measured) {
        if (height <= 0) continue;
        const before = heights.current.get(key) ?? estimate;
        if (heights.current.get(key) === height) continue;
        heights.current.set(key, height);
        changed = true;
        const index = current.indexOf(key);
        if (index >= 0 && at.tops[index] + before <= viewTop) shift += height - before;
      }
      if (!changed) return;
      const el = scroller.current;
      if (el && shift !== 0 && !atEndRef.current) el.scrollTop += shift;
      setMeasured((n) => n + 1);
    },
    [estimate, scroller],
  );
  const atEndRef = useRef(atEnd);
  atEndRef.current = atEnd;

  const observer = useRef<ResizeObserver | null>(null);
  if (observer.current === null && typeof ResizeObserver !== "undefined") {
    observer.current = new ResizeObserver((entries) => {
      const measured: Array<[string, number]> = [];
      for (const entry of entries) {
        const el = entry.target as HTMLElement;
        if (el === scroller.current) continue;
        const key = el.dataset.windowKey;
        if (key !== undefined) measured.push([key, drawnHeight(el)]);
      }
      record(measured);
      readView();
    });
  }

  const measure = useCallback((key: string) => {
    let ref = refs.current.get(key);
    if (!ref) {
      ref = (element: HTMLElement | null) => {
        const previous = elements.current.get(key);
        if (previous && previous !== element) observer.current?.unobserve(previous);
        if (!element) {
          elements.current.delete(key);
          return;
        }
        element.dataset.windowKey = key;
        elements.current.set(key, element);
        observer.current?.observe(element);
      };
      refs.current.set(key, ref);
    }
    return ref;
  }, []);

  // Without a resize observer (tests without layout), heights are read after every render.
  useLayoutEffect(() => {
    if (observer.current) return;
    record([...elements.current].map(([key, el]) => [key, drawnHeight(el)]));
  });

  // The resize observer's first report gives the scroller's size once it is laid out; reading it
  // here would force a layout before the first paint and render the list a second time.
  useLayoutEffect(() => {
    const el = scroller.current;
    if (!el) return;
    if (!observer.current) readView();
    observer.current?.observe(el);
    return () => observer.current?.unobserve(el);
  }, [scroller, readView]);

  useLayoutEffect(() => () => observer.current?.disconnect(), []);

  // Keys that left the list need no height any more.
  useLayoutEffect(() => {
    if (heights.current.size <= keys.length) return;
    const present = new Set(keys);
    for (const key of heights.current.keys()) if (!present.has(key)) heights.current.delete(key);
    for (const key of refs.current.keys()) if (!present.has(key)) refs.current.delete(key);
  }, [keys]);

  return {
    ...range,
    measure,
    wasDrawn: (key) => heights.current.has(key),
    topOf: (index) => layout.tops[Math.max(0, Math.min(index, layout.tops.length - 1))] ?? 0,
    onScroll: readView,
  };
}
