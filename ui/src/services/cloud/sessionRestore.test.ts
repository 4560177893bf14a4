import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SessionRestore, isPermanentRefreshFailure, type SessionRestoreDeps } from "./sessionRestore";
import { RefreshError } from "./refreshToken";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

/** A restore whose token requests answer from a script (an Error entry fails that attempt). */
function restoreWith(answers: (Error | "ok")[], saved: string | null = "rt-0") {
  let signedIn = false;
  const attempts: number[] = [];
  const saves: string[] = [];
  let n = 0;
  const deps: SessionRestoreDeps = {
    load: async () => saved,
    refresh: async () => {
      attempts.push(Date.now());
      const answer = answers.shift() ?? new RefreshError("offline");
      if (answer instanceof Error) throw answer;
      n++;
      return { access_token: `at-${n}`, refresh_token: `rt-${n}` };
    },
    apply: async () => {
      signedIn = true;
      return undefined;
    },
    save: async (token) => {
      saves.push(token);
    },
    isSignedIn: () => signedIn,
  };
  return { restore: new SessionRestore(deps), attempts, saves, isSignedIn: () => signedIn };
}

const offline = () => new RefreshError("fetch failed");

describe("SessionRestore", () => {
  it("retries after 2, 5, 10, 20 s and then every 30 s while the backend is unreachable", async () => {
    const { restore, attempts } = restoreWith([]);
    const start = Date.now();
    void restore.start();
    await vi.advanceTimersByTimeAsync(2000 + 5000 + 10000 + 20000 + 30000 + 30000);
    expect(attempts.map((t) => t - start)).toEqual([0, 2000, 7000, 17000, 37000, 67000, 97000]);
    expect(restore.isRestoring()).toBe(true);
    await restore.stop();
    expect(restore.isRestoring()).toBe(false);
  });

  it("completes ready after the first failure, or after 4 s while the first attempt hangs", async () => {
    const quick = restoreWith([offline()]);
    let ready = false;
    void quick.restore.start().then(() => (ready = true));
    await vi.advanceTimersByTimeAsync(0);
    expect(ready).toBe(true);
    await quick.restore.stop();

    const hanging = new SessionRestore({
      load: async () => "rt",
      refresh: (_t, signal) => new Promise((_, reject) => signal.addEventListener("abort", () => reject(new Error("aborted")))),
      apply: async () => undefined,
      save: async () => {},
      isSignedIn: () => false,
    });
    let slowReady = false;
    void hanging.start().then(() => (slowReady = true));
    await vi.advanceTimersByTimeAsync(3999);
    expect(slowReady).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(slowReady).toBe(true);
    await hanging.stop();
  });

  it("saves the new refresh token from the token answer, not the loaded one", async () => {
    const { restore, saves, isSignedIn } = restoreWith([offline(), "ok"]);
    await restore.start();
    await vi.advanceTimersByTimeAsync(2000);
    expect(isSignedIn()).toBe(true);
    expect(saves).toEqual(["rt-1"]);
    expect(restore.isRestoring()).toBe(false);
  });

  it("gives up and deletes the token on a permanent refusal", async () => {
    const { restore, attempts, saves } = restoreWith([
      new RefreshError("Invalid Refresh Token: Already Used", 400, "refresh_token_already_used"),
    ]);
    await restore.start();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(attempts).toHaveLength(1);
    expect(saves).toEqual([""]);
    expect(restore.isRestoring()).toBe(false);
  });

  it("retries at once when asked (the browser came online), skipping the pause", async () => {
    const { restore, attempts } = restoreWith([offline(), offline(), "ok"]);
    void restore.start();
    await vi.advanceTimersByTimeAsync(100);
    restore.retryNow();
    await vi.advanceTimersByTimeAsync(0);
    expect(attempts).toHaveLength(2);
    await restore.stop();
  });

  it("does nothing without a saved token", async () => {
    const { restore, attempts } = restoreWith([], null);
    await restore.start();
    expect([attempts.length, restore.isRestoring()]).toEqual([0, false]);
  });
});

describe("isPermanentRefreshFailure", () => {
  it.each([
    [{ name: "AuthSessionMissingError" }, true],
    [{ status: 400, code: "refresh_token_already_used" }, true],
    [{ status: 400, code: "session_expired" }, true],
    [{ status: 403, code: "user_banned" }, true],
    [{ status: 400, code: "validation_failed" }, false],
    [{ status: 400, message: "Invalid Refresh Token: Not Found" }, true],
    [{ status: 401, message: "bad jwt" }, false],
    [{ status: 429, code: "over_request_rate_limit" }, false],
    [{ status: 503, code: "refresh_token_not_found" }, false],
    [{ status: 408, code: "session_not_found" }, false],
    [{ code: "refresh_token_not_found" }, false],
    [new TypeError("Failed to fetch"), false],
  ])("%j -> %s", (error, expected) => {
    expect(isPermanentRefreshFailure(error)).toBe(expected);
  });
});
