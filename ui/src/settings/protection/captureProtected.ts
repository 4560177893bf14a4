import { createSharedValue, readLocal, useSharedValue, writeLocal } from "../../base/lib";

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

/**
 * What the window really has, as the desktop shell answered the last apply: "unavailable" once
 * the platform refused protection (it stays so for the life of the page).
 */
export type WindowProtection = "off" | "on" | "unavailable";

const windowProtection = createSharedValue<WindowProtection>("off");

export function windowProtectionState(): WindowProtection {
  return windowProtection.get();
}

export function useWindowProtection(): WindowProtection {
  return useSharedValue(windowProtection);
}

/** Records the shell's answer to applying `on`: confirmed, or refused by the platform. */
export function recordApplied(on: boolean, refused: boolean): void {
  if (refused) windowProtection.set("unavailable");
  else if (windowProtection.get() !== "unavailable") windowProtection.set(on ? "on" : "off");
}
