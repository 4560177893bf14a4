import { afterEach, describe, expect, it, vi } from "vitest";
import { afterFirstPaint, FIRST_PAINT_WAIT_MS, resetFirstPaint } from "./afterFirstPaint";

describe("afterFirstPaint", () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
    resetFirstPaint();
  });

  it("resolves in the task after the first frame, once for every caller", async () => {
    vi.useFakeTimers();
    let frame: FrameRequestCallback | undefined;
    vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => ((frame = callback), 1));
    resetFirstPaint();
    let resolved = 0;
    void afterFirstPaint().then(() => resolved++);
    void afterFirstPaint().then(() => resolved++);
    await vi.advanceTimersByTimeAsync(100);
    expect(resolved).toBe(0);
    frame!(0);
    expect(resolved).toBe(0);
    await vi.advanceTimersByTimeAsync(0);
    expect(resolved).toBe(2);
    expect(afterFirstPaint()).toBe(afterFirstPaint());
  });

  it("resolves after the longest wait when no frame is ever painted (a hidden window)", async () => {
    vi.useFakeTimers();
    vi.stubGlobal("requestAnimationFrame", () => 1);
    resetFirstPaint();
    let resolved = false;
    void afterFirstPaint().then(() => (resolved = true));
    await vi.advanceTimersByTimeAsync(FIRST_PAINT_WAIT_MS - 1);
    expect(resolved).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(resolved).toBe(true);
  });
});
