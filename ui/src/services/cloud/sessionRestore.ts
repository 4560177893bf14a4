import { Logger } from "../../base/log";
import type { SessionTokens } from "./refreshToken";

const log = new Logger("SessionRestore");

const READY_AFTER_MS = 4000;
const BACKOFF_MS = [2000, 5000, 10000, 20000, 30000];

const PERMANENT_CODES = new Set([
  "refresh_token_not_found",
  "refresh_token_already_used",
  "session_not_found",
  "session_expired",
  "user_not_found",
  "user_banned",
]);

interface FailureLike {
  name?: unknown;
  status?: unknown;
  code?: unknown;
  message?: unknown;
}

/** Whether a failed refresh means the saved session is gone for good (not a passing outage). */
export function isPermanentRefreshFailure(error: unknown): boolean {
  const e = (error ?? {}) as FailureLike;
  if (e.name === "AuthSessionMissingError") return true;
  const status = typeof e.status === "number" ? e.status : 0;
  if (status < 400 || status >= 500 || status === 408 || status === 429) return false;
  if (typeof e.code === "string" && e.code) return PERMANENT_CODES.has(e.code);
  return typeof e.message === "string" && e.message.toLowerCase().includes("invalid refresh token");
}

export interface SessionRestoreDeps {
  load(): Promise<string | null>;
  refresh(refreshToken: string, signal: AbortSignal): Promise<SessionTokens>;
  /** Hands the tokens to the auth client; answers its error, if any. */
  apply(tokens: SessionTokens): Promise<unknown>;
  save(refreshToken: string): Promise<void>;
  isSignedIn(): boolean;
}

/**
 * Brings back the saved sign-in at start. A network outage must not sign the user out, so only
 * a refusal for good deletes the token; anything else is retried with growing pauses.
 */
export class SessionRestore {
  private restoring = false;
  private run: Promise<void> | undefined;
  private ready: Promise<void> | undefined;
  private controller: AbortController | undefined;
  private wake: (() => void) | undefined;
  private retryRequested = false;
  private readonly listeners = new Set<(restoring: boolean) => void>();

  constructor(private readonly deps: SessionRestoreDeps) {}

  isRestoring(): boolean {
    return this.restoring;
  }

  subscribe(listener: (restoring: boolean) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Starts the restore unless one runs; the answer completes at the first of 4 s, the first failure, the end. */
  start(): Promise<void> {
    if (this.run && this.ready) return this.ready;
    const controller = new AbortController();
    this.controller = controller;
    this.retryRequested = false;
    let markReady!: () => void;
    this.ready = new Promise<void>((resolve) => (markReady = resolve));
    const timer = setTimeout(markReady, READY_AFTER_MS);
    const run = this.loop(controller.signal, markReady)
      .catch((error) => log.error("Session restore stopped", error))
      .finally(() => {
        clearTimeout(timer);
        this.setRestoring(false);
        if (this.run === run) this.run = undefined;
        markReady();
      });
    this.run = run;
    return this.ready;
  }

  /** Ends the current back-off pause at once (the browser came back online, the user asked). */
  retryNow(): void {
    this.retryRequested = true;
    this.wake?.();
  }

  async stop(): Promise<void> {
    this.controller?.abort();
    this.wake?.();
    await this.run;
  }

  private setRestoring(value: boolean): void {
    if (this.restoring === value) return;
    this.restoring = value;
    for (const listener of this.listeners) listener(value);
  }

  private async loop(signal: AbortSignal, markReady: () => void): Promise<void> {
    let token = await this.deps.load();
    if (!token || signal.aborted || this.deps.isSignedIn()) return;
    this.setRestoring(true);
    for (let attempt = 0; !signal.aborted && !this.deps.isSignedIn(); attempt++) {
      this.retryRequested = false;
      let failure: unknown;
      try {
        const tokens = await this.deps.refresh(token, signal);
        // The old refresh token is spent now: keep the new one even if applying fails.
        token = tokens.refresh_token;
        await this.deps.save(token);
        if (signal.aborted) return;
        failure = await this.deps.apply(tokens);
        if (!failure) return;
      } catch (error) {
        failure = error;
      }
      if (signal.aborted) return;
      const f = failure as FailureLike;
      if (isPermanentRefreshFailure(failure)) {
        log.warn("Saved session is no longer valid", { code: f.code });
        await this.deps.save("");
        return;
      }
      log.warn("Session restore failed; keeping the saved session and retrying", {
        status: f.status,
        message: f.message,
      });
      markReady();
      await this.pause(BACKOFF_MS[Math.min(attempt, BACKOFF_MS.length - 1)], signal);
    }
  }

  private pause(ms: number, signal: AbortSignal): Promise<void> {
    if (this.retryRequested || signal.aborted) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = setTimeout(done, ms);
      function done() {
        clearTimeout(timer);
        resolve();
      }
      this.wake = () => {
        this.wake = undefined;
        done();
      };
    });
  }
}
