import { act, useRef } from "react";
import { afterEach, expect, it } from "vitest";
import { mount, type Mounted } from "./dom.testutil";
import { useFollowEnd, type FollowEnd } from "./followEnd";

let view: Mounted | undefined;
afterEach(() => {
  view?.unmount();
  view = undefined;
});

let follow: FollowEnd | undefined;
function List({ count, enabled }: { count: number; enabled?: boolean }) {
  const scroller = useRef<HTMLDivElement>(null);
  follow = useFollowEnd(scroller, count, 40, enabled);
  return <div ref={scroller} data-testid="scroller" onScroll={follow.onScroll} />;
}

/** A scroller 300 px high over `height` px of content; every read of its layout is counted. */
function fakeLayout(el: HTMLElement, height: () => number) {
  const reads = { count: 0 };
  Object.defineProperty(el, "scrollHeight", { get: () => (reads.count++, height()), configurable: true });
  Object.defineProperty(el, "clientHeight", { get: () => 300, configurable: true });
  return reads;
}

function scrollTo(el: HTMLElement, top: number) {
  el.scrollTop = top;
  act(() => el.dispatchEvent(new Event("scroll")));
}

it("scrolls to a new item's end even after the user scrolled away, until stopped", () => {
  view = mount(<List count={1} />);
  const el = view.byTestId("scroller")!;
  let height = 1000;
  fakeLayout(el, () => height);
  view.render(<List count={2} />);
  expect(el.scrollTop).toBe(1000);

  // Scrolled 100 px from the end (more than 40): a redraw leaves the view, a new item follows again.
  scrollTo(el, 600);
  height = 1200;
  view.render(<List count={2} />);
  expect(follow!.following).toBe(false);
  expect(el.scrollTop).toBe(600);
  view.render(<List count={3} />);
  expect(follow!.following).toBe(true);
  expect(el.scrollTop).toBe(1200);

  // A jump to an item stops following for the redraws after it.
  act(() => follow!.stop());
  height = 1400;
  view.render(<List count={3} />);
  expect(el.scrollTop).toBe(1200);
});

it("never reads the layout of an empty list or moves it", () => {
  view = mount(<List count={0} />);
  const el = view.byTestId("scroller")!;
  const reads = fakeLayout(el, () => 1000);
  view.render(<List count={0} />);
  expect(el.scrollTop).toBe(0);
  expect(reads.count).toBe(0);
});

it("leaves a list that does not follow where the user put it", () => {
  view = mount(<List count={1} enabled={false} />);
  const el = view.byTestId("scroller")!;
  const reads = fakeLayout(el, () => 1000);
  scrollTo(el, 700);
  view.render(<List count={2} enabled={false} />);
  expect(follow!.following).toBe(false);
  expect(el.scrollTop).toBe(700);
  expect(reads.count).toBe(0);
});
