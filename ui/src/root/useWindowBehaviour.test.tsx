import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../base/lib/dom.testutil";
import type { ZorvBridge } from "../base/native";
import { useClickThrough } from "./useWindowBehaviour";

let page: Mounted;
afterEach(() => {
  page.unmount();
  delete window.__ZORV__;
});

describe("click-through", () => {
  it.each([
    ["split view", { liveOpen: true, split: true }],
    ["a closed panel", { liveOpen: false, split: false }],
  ])("stays off after a toggle pressed while %s refuses it", async (_, refused) => {
    window.__ZORV__ = {} as ZorvBridge; // inside the shell, so the window is told
    const calls: boolean[] = [];
    const win = { setIgnoreCursorEvents: vi.fn(async (on: boolean) => void calls.push(on)) };
    let toggle = () => {};
    let shown = false;
    function Probe(props: { liveOpen: boolean; split: boolean }) {
      [shown, toggle] = useClickThrough(win, props);
      return null;
    }
    page = mount(<Probe {...refused} />);
    act(() => toggle());
    page.render(<Probe liveOpen split={false} />);
    await act(async () => {});
    expect(shown).toBe(false);
    expect(calls.every((on) => !on)).toBe(true);

    act(() => toggle());
    await act(async () => {});
    expect(shown).toBe(true);
    expect(calls.at(-1)).toBe(true);
    // Split view turns it off, and it stays off when the overlay comes back.
    page.render(<Probe liveOpen split />);
    page.render(<Probe liveOpen split={false} />);
    await act(async () => {});
    expect(shown).toBe(false);
    expect(calls.at(-1)).toBe(false);
  });
});
