import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../base/lib/dom.testutil";
import { ERROR_TOAST_MS, ErrorToast, useTimedError } from "./ErrorToast";

let view: Mounted | undefined;
afterEach(() => {
  view?.unmount();
  vi.useRealTimers();
});

let setError: (e: string | null) => void = () => {};
function Harness() {
  const [error, set] = useTimedError();
  setError = set;
  return <ErrorToast error={error} onClose={() => set(null)} />;
}

describe("ErrorToast", () => {
  it("clears 5000 ms after the latest error", () => {
    vi.useFakeTimers();
    view = mount(<Harness />);
    act(() => setError("first"));
    act(() => vi.advanceTimersByTime(ERROR_TOAST_MS - 1000));
    act(() => setError("second"));
    act(() => vi.advanceTimersByTime(ERROR_TOAST_MS - 1));
    expect(view.byTestId("error-toast")?.textContent).toBe("second");
    act(() => vi.advanceTimersByTime(1));
    expect(view.byTestId("error-toast")).toBeNull();
  });
});
