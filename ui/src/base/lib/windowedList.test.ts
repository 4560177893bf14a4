import { describe, expect, it } from "vitest";
import { layoutItems, visibleRange } from "./windowedList";

describe("layoutItems", () => {
  it.each([
    [[], 10, [], 0],
    [[50], 10, [0], 50],
    [[100, 20, 30], 12, [0, 112, 144], 174],
  ])("places %j with gap %d at %j, %d px in all", (heights, gap, tops, total) => {
    expect(layoutItems(heights, gap)).toEqual({ tops, total });
  });
});

describe("visibleRange", () => {
  // Five items of 100 px, 10 px apart: tops 0, 110, 220, 330, 440; 540 px in all.
  const heights = [100, 100, 100, 100, 100];
  const layout = layoutItems(heights, 10);

  it.each([
    ["the top of the list", 0, 150, 0, { start: 0, end: 2, before: 0, after: 330 }],
    ["the middle, an item cut at each edge", 300, 100, 0, { start: 2, end: 4, before: 220, after: 110 }],
    ["a view inside the gap after an item", 105, 3, 0, { start: 1, end: 2, before: 110, after: 330 }],
    ["the end", 390, 150, 0, { start: 3, end: 5, before: 330, after: 0 }],
    ["a margin widening the drawn part", 300, 100, 150, { start: 1, end: 5, before: 110, after: 0 }],
    ["a view past the end: still the last item", 2000, 100, 0, { start: 4, end: 5, before: 440, after: 0 }],
  ])("at %s", (_, top, viewport, margin, range) => {
    const drawn = visibleRange(layout, heights, top, viewport, margin);
    expect(drawn).toEqual(range);
    // The spacers and the drawn items (with the gaps between them) fill the whole list.
    const drawnSpan = layout.tops[drawn.end - 1] + heights[drawn.end - 1] - layout.tops[drawn.start];
    expect(drawn.before + drawnSpan + drawn.after).toBe(layout.total);
  });

  it("draws nothing of an empty list", () => {
    expect(visibleRange(layoutItems([], 10), [], 0, 500, 600)).toEqual({ start: 0, end: 0, before: 0, after: 0 });
  });
});
