import { useSyncExternalStore } from "react";
import type { AuthChangeEvent, Session } from "@supabase/supabase-js";
import { bilingual_text } from "../../base/i18n";
import { Logger } from "../../base/log";
import { cloudClient, discardCloudClient } from "./client";
import { cloudApiBase, timedFetch } from "./config";
import { currentAccount, getAccessToken, isSignedIn, setSession, updateAccount, type CloudAccount } from "./account";
import { acceptAndRecordConsent, recordConsent } from "./consent";
import { signInErrorFor } from "./errors";
import { refreshSessionToken } from "./refreshToken";
import { SessionRestore } from "./sessionRestore";
import { loadSessionToken, saveSessionToken } from "./tokenStorage";

const log = new Logger("Cloud");

let wired = false;
let onlineWired = false;
let unsubscribeAuth: (() => void) | undefined;
let restore: SessionRestore | undefined;

function onAuthChange(event: AuthChangeEvent, session: Session | null): void {
  if (session) void saveSessionToken(session.refresh_token);
  setSession(session);
  if (event === "SIGNED_IN") void refreshAccount();
  if (session) void recordConsent();
}

/** The client with our listeners attached (done once per page). */
function client() {
  const c = cloudClient();
  if (!wired) {
    wired = true;
    const { data } = c.auth.onAuthStateChange(onAuthChange);
    unsubscribeAuth = () => data.subscription.unsubscribe();
    if (!onlineWired && typeof window !== "undefined") {
      onlineWired = true;
      window.addEventListener("online", () => {
        retryRestoreNow();
        void recordConsent();
      });
    }
  }
  return c;
}

function sessionRestore(): SessionRestore {
  restore ??= new SessionRestore({
    load: loadSessionToken,
    refresh: refreshSessionToken,
    apply: async (tokens) => (await client().auth.setSession(tokens)).error ?? undefined,
    save: saveSessionToken,
    isSignedIn,
  });
  return restore;
}

/**
 * Starts bringing back the saved sign-in; waits at most 4 s (or until the first failure). The
 * hosted-backend client is made only when there is a session to apply: setting it up is about a
 * tenth of the page's script work before the first screen, and a new user has no session.
 */
export function startSessionRestore(): Promise<void> {
  return sessionRestore().start();
}

export function retryRestoreNow(): void {
  restore?.retryNow();
}

export function isRestoringSession(): boolean {
  return restore?.isRestoring() ?? false;
}

const subscribeRestoring = (listener: () => void) => sessionRestore().subscribe(listener);

export function useRestoringSession(): boolean {
  return useSyncExternalStore(subscribeRestoring, isRestoringSession, isRestoringSession);
}

export function restoringMessage(): string {
  return bilingual_text(
    "正在恢复 Zorv 云登录，请检查网络，稍后再试",
    "Still restoring your Zorv Cloud sign-in. Check your connection and try again shortly",
  );
}

export async function sendSignInCode(email: string): Promise<void> {
  const { error } = await client().auth.signInWithOtp({ email, options: { shouldCreateUser: true } });
  if (error) throw signInErrorFor(error);
}

export async function verifySignInCode(email: string, code: string): Promise<void> {
  await sessionRestore().stop();
  let result;
  try {
    result = await client().auth.verifyOtp({ email, token: code.trim(), type: "email" });
  } catch (thrown) {
    void startSessionRestore();
    throw thrown;
  }
  if (result.error) {
    void startSessionRestore();
    throw signInErrorFor(result.error);
  }
  await acceptAndRecordConsent();
}

export async function signOut(): Promise<void> {
  await sessionRestore().stop();
  const { error } = await client().auth.signOut();
  if (error) {
    log.warn("Sign-out request failed", { message: error.message });
    // The backend could not be told (offline, say). Sign out here all the same: otherwise the
    // client keeps its session and its next refresh would save a token again.
    unsubscribeAuth?.();
    discardCloudClient();
    wired = false;
    setSession(null);
  }
  await saveSessionToken("");
}

/** Reloads balance and admin flag from "/me"; never throws. */
export async function refreshAccount(): Promise<CloudAccount | undefined> {
  const token = getAccessToken();
  const account = currentAccount();
  if (!token || !account) return account;
  try {
    const response = await timedFetch(cloudApiBase() + "/me", { headers: { Authorization: `Bearer ${token}` } });
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const me = (await response.json()) as { isAdmin?: unknown; balanceMs?: unknown; balanceSeconds?: unknown };
    const balanceSeconds =
      typeof me.balanceMs === "number" ? me.balanceMs / 1000 : typeof me.balanceSeconds === "number" ? me.balanceSeconds : undefined;
    updateAccount(account.email, { isAdmin: me.isAdmin === true, balanceSeconds });
  } catch (error) {
    log.warn("Failed to refresh account", { error: error instanceof Error ? error.message : String(error) });
  }
  return currentAccount();
}
