import { useSyncExternalStore } from "react";
import type { Session } from "@supabase/supabase-js";

/** The page's view of the signed-in user. */
export interface CloudAccount {
  email: string;
  /** Remaining listening time; undefined until known. */
  balanceSeconds?: number;
  isAdmin?: boolean;
}

let session: Session | null = null;
let account: CloudAccount | undefined;
const listeners = new Set<(account: CloudAccount | undefined) => void>();

export function currentSession(): Session | null {
  return session;
}

export function getAccessToken(): string {
  return session?.access_token ?? "";
}

export function isSignedIn(): boolean {
  return session !== null;
}

export function currentAccount(): CloudAccount | undefined {
  return account;
}

export function subscribeAccount(listener: (account: CloudAccount | undefined) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export function useCloudAccount(): CloudAccount | undefined {
  return useSyncExternalStore(subscribeAccount, currentAccount, currentAccount);
}

function notify(): void {
  for (const listener of listeners) listener(account);
}

/** Takes a new session; the balance survives a token refresh of the same user only. */
export function setSession(next: Session | null): void {
  session = next;
  if (!next) {
    account = undefined;
  } else {
    const email = next.user?.email ?? "";
    account = { email, balanceSeconds: account?.email === email ? account.balanceSeconds : undefined };
  }
  notify();
}

/** Updates the account when it still belongs to `email` (answers may arrive after a switch). */
export function updateAccount(email: string, patch: Partial<CloudAccount>): void {
  if (!account || account.email !== email) return;
  account = { ...account, ...patch };
  notify();
}

export function spendBalance(milliseconds: number): void {
  if (!account || typeof account.balanceSeconds !== "number" || !(milliseconds > 0)) return;
  updateAccount(account.email, { balanceSeconds: Math.max(0, account.balanceSeconds - milliseconds / 1000) });
}

export function markBalanceExhausted(): void {
  if (account) updateAccount(account.email, { balanceSeconds: 0 });
}
