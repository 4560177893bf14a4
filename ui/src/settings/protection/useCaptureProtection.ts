import { useEffect, useRef } from "react";
import { Logger } from "../../base/log";
import { getCurrentWindow, isInShell } from "../../base/native";
import { recordApplied, setCaptureProtected, useCaptureProtected } from "./captureProtected";

const log = new Logger("CaptureProtection");

/** What applying needs from the desktop shell. */
export interface CaptureProtectionDeps {
  inShell(): boolean;
  setContentProtected(on: boolean): Promise<void>;
}

const shellDeps: CaptureProtectionDeps = {
  inShell: isInShell,
  setContentProtected: (on) => getCurrentWindow().setContentProtected(on),
};

/**
 * Keeps the main window's content protection in line with the stored choice: once at mount (also
 * when off, so the window matches after start) and after every change. A platform that refuses
 * protection (X11 cannot hide a window from capture) marks it unavailable and turns the choice
 * back off, so the settings never claim a protection the window does not have.
 */
export function useCaptureProtection(deps: CaptureProtectionDeps = shellDeps): void {
  const on = useCaptureProtected();
  // Only a change of the value re-applies, not a caller handing in fresh deps on a re-render.
  const depsRef = useRef(deps);
  depsRef.current = deps;
  useEffect(() => {
    const current = depsRef.current;
    if (!current.inShell()) return;
    current.setContentProtected(on).then(
      () => recordApplied(on, false),
      (error: unknown) => {
        log.error("Failed to set content protection", error);
        if (!on) return;
        recordApplied(true, true);
        setCaptureProtected(false);
      },
    );
  }, [on]);
}
