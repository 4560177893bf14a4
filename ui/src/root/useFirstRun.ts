import { useEffect, useRef } from "react";
import { firstRunAction, type FirstRunInputs } from "./rules";

/** Runs the first-run rule at most once per page load: opens sign-in or the settings for a missing key. */
export function useFirstRun(inputs: FirstRunInputs, open: { signIn: () => void; settings: () => void }): void {
  const done = useRef(false);
  const latest = useRef(open);
  latest.current = open;
  const { initialized, provider, restoring, hasProviderSecret, listening } = inputs;
  useEffect(() => {
    if (done.current) return;
    const action = firstRunAction({ initialized, provider, restoring, hasProviderSecret, listening });
    if (action === "wait") return;
    done.current = true;
    if (action === "sign-in") latest.current.signIn();
    if (action === "settings") latest.current.settings();
  }, [initialized, provider, restoring, hasProviderSecret, listening]);
}
