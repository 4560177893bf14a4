import { act, createElement } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, it, vi } from "vitest";
import { ListenerSet, createSharedValue, useSharedValue } from "./sharedValue";
import { readLocal, writeLocal } from "./localStore";

describe("createSharedValue", () => {
  it("notifies only on a real change, through a listener set shared between values", () => {
    const shared = new ListenerSet();
    const a = createSharedValue(1, shared);
    const b = createSharedValue("x", shared);
    const listener = vi.fn();
    const stop = a.subscribe(listener);
    expect(a.set(1)).toBe(false);
    expect(b.set("y")).toBe(true);
    expect(listener).toHaveBeenCalledTimes(1);
    stop();
    a.set(2);
    expect(listener).toHaveBeenCalledTimes(1);
    expect(a.get()).toBe(2);
  });

  it("re-renders subscribed components", async () => {
    const count = createSharedValue(0);
    function View() {
      return createElement("b", null, String(useSharedValue(count)));
    }
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    const host = document.createElement("div");
    const root = createRoot(host);
    await act(async () => root.render(createElement(View)));
    await act(async () => count.set(5));
    expect(host.textContent).toBe("5");
    await act(async () => root.unmount());
  });
});

describe("local storage helpers", () => {
  it("treat a throwing storage as absent and ignore failed writes", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(readLocal("zorv_x")).toBeNull();
    expect(() => writeLocal("zorv_x", "1")).not.toThrow();
  });
});
