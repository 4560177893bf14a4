import { createSharedValue, readLocal, useSharedValue, writeLocal } from "../lib";

export const CAPTURE_PROTECTED_KEY = "zorv_capture_protected";

// Read once at page start: only "1" means on, so a missing, unreadable or odd value leaves the
// window capturable, which is the default.
const protectedValue = createSharedValue<boolean>(readLocal(CAPTURE_PROTECTED_KEY) === "1");

export function isCaptureProtected(): boolean {
  return protectedValue.get();
}

/** Persists the choice every time; subscribers hear of it only when it actually changed. */
export function setCaptureProtected(on: boolean): void {
  writeLocal(CAPTURE_PROTECTED_KEY, on ? "1" : "0");
  protectedValue.set(on);
}

export function subscribeCaptureProtected(listener: () => void): () => void {
  return protectedValue.subscribe(listener);
}

/** The current value; the calling component re-renders on every change. */
export function useCaptureProtected(): boolean {
  return useSharedValue(protectedValue);
}
