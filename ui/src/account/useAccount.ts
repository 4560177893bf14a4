import { useEffect, useState } from "react";
import type { CloudAccount } from "../services/cloud";
import { defaultAccountDeps, type AccountDeps } from "./deps";

/** The current account snapshot; re-renders on every change (a restore, a balance update). */
export function useAccount(deps: AccountDeps = defaultAccountDeps): CloudAccount | undefined {
  const [account, setAccount] = useState(() => deps.currentAccount());
  useEffect(() => {
    // Read again: the account may have changed between the first render and this subscription.
    setAccount(deps.currentAccount());
    return deps.subscribeAccount((next) => setAccount(next));
  }, [deps]);
  return account;
}
