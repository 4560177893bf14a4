import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "./dom.testutil";
import { Presence } from "./Presence";

let view: Mounted | undefined;
beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.useRealTimers();
});

const shown = (show: boolean, text = "notice") => (
  <Presence<HTMLParagraphElement> show={show} exitMs={300}>
    {(leaving, ref) => (
      <p ref={ref} data-testid="content" data-leaving={String(leaving)}>
        {text}
      </p>
    )}
  </Presence>
);
const state = () => view!.byTestId("content")?.dataset.leaving ?? "gone";
const wait = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe("Presence", () => {
  it("mounts on show, keeps the content while it leaves for exitMs, then unmounts it", () => {
    view = mount(shown(false));
    expect(state()).toBe("gone");
    view.render(shown(true));
    expect(state()).toBe("false");
    view.render(shown(false));
    expect(state()).toBe("true");
    wait(299);
    expect(state()).toBe("true");
    wait(1);
    expect(state()).toBe("gone");
  });

  it("shown again while leaving, stays with the content it has", () => {
    view = mount(shown(true, "first"));
    view.render(shown(false, "first"));
    wait(100);
    view.render(shown(true, "second"));
    wait(500);
    expect([state(), view.byTestId("content")?.textContent]).toEqual(["false", "second"]);
  });
});
