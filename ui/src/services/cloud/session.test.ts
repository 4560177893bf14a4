import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../settings/fakeShell.testutil";
import { startBackendServer, type FakeBackend } from "../../../tests/fakes/backendServer.mjs";

let backend: FakeBackend;
let shell: FakeShell | undefined;

beforeAll(async () => {
  backend = await startBackendServer({ balanceMs: 90_000 });
});
afterAll(() => backend.close());
beforeEach(() => {
  shell?.uninstall();
  shell = installFakeShell({ backendUrl: backend.url, backendPublishableKey: "sb_publishable_test", supportEmail: "help@test" });
  localStorage.clear();
});

/** A fresh page: the cloud module with no state, as after a reload (language Chinese). */
async function freshPage() {
  vi.resetModules();
  (await import("../../base/i18n")).setUiLanguage("zh");
  return import("./index");
}

const until = async (check: () => boolean) => {
  for (let i = 0; i < 200 && !check(); i++) await new Promise((r) => setTimeout(r, 10));
  expect(check()).toBe(true);
};

describe("sign-in by e-mail code", () => {
  it("signs in, keeps the refresh token only in the credential store, records consent and loads the balance", async () => {
    const cloud = await freshPage();
    const email = "ann@example.com";
    await cloud.sendSignInCode(email);
    expect(backend.otpSent).toContain(email);

    await expect(cloud.verifySignInCode(email, "000000")).rejects.toThrow("验证码错误或已过期");
    expect(cloud.isSignedIn()).toBe(false);

    await cloud.verifySignInCode(email, ` ${backend.code}\n`);
    expect(cloud.isSignedIn()).toBe(true);
    expect(cloud.currentAccount()?.email).toBe(email);
    await until(() => cloud.currentAccount()?.balanceSeconds === 90);

    const saved = shell!.secrets.get("zorv_session");
    expect(saved && backend.isRefreshTokenValid(saved)).toBe(true);
    expect(localStorage.getItem("zorv_cloud_refresh_token")).toBeNull();
    await until(() => backend.consents.some((c) => c.email === email));
    expect(backend.consents.find((c) => c.email === email)?.termsVersion).toBe(cloud.TERMS_VERSION);
    expect(localStorage.getItem("zorv_legal_pending")).toBeNull();
    expect(cloud.hasAcceptedTerms()).toBe(true);
  });
});

describe("session restore against the backend", () => {
  it("restores a saved session after a reload and stores the rotated token", async () => {
    const old = backend.issueRefreshToken("bob@example.com");
    shell!.secrets.set("zorv_session", old);
    const cloud = await freshPage();
    await cloud.startSessionRestore();
    await until(() => cloud.isSignedIn());
    expect(cloud.currentAccount()?.email).toBe("bob@example.com");
    const saved = shell!.secrets.get("zorv_session")!;
    expect(saved).not.toBe(old);
    expect(backend.isRefreshTokenValid(saved)).toBe(true);
    await cloud.signOut();
    expect(shell!.secrets.has("zorv_session")).toBe(false);
    expect(cloud.currentAccount()).toBeUndefined();
  });

  it("deletes a token the backend refuses for good", async () => {
    const token = backend.issueRefreshToken("cy@example.com");
    shell!.secrets.set("zorv_session", token);
    backend.fail("refresh", {
      status: 400,
      body: { error_code: "refresh_token_already_used", msg: "Invalid Refresh Token: Already Used" },
    });
    const cloud = await freshPage();
    await cloud.startSessionRestore();
    await until(() => !shell!.secrets.has("zorv_session"));
    expect(cloud.isSignedIn()).toBe(false);
  });

  it("keeps the token through a 503 and signs in when the browser comes back online", async () => {
    const token = backend.issueRefreshToken("dee@example.com");
    shell!.secrets.set("zorv_session", token);
    backend.fail("refresh", { status: 503, body: { msg: "unavailable" } });
    const cloud = await freshPage();
    await cloud.startSessionRestore();
    expect(cloud.isSignedIn()).toBe(false);
    expect(cloud.isRestoringSession()).toBe(true);
    expect(shell!.secrets.get("zorv_session")).toBe(token);
    window.dispatchEvent(new Event("online"));
    await until(() => cloud.isSignedIn());
    expect(cloud.isRestoringSession()).toBe(false);
  });

  it("signs out on this device even when the backend cannot be told", async () => {
    shell!.secrets.set("zorv_session", backend.issueRefreshToken("fay@example.com"));
    const cloud = await freshPage();
    await cloud.startSessionRestore();
    await until(() => cloud.isSignedIn());
    backend.fail("logout", { status: 503, body: { msg: "unavailable" } });
    await cloud.signOut();
    expect(cloud.isSignedIn()).toBe(false);
    expect(cloud.currentAccount()).toBeUndefined();
    expect(shell!.secrets.has("zorv_session")).toBe(false);
    // A later sign-in starts from a clean client.
    await cloud.sendSignInCode("fay@example.com");
    await cloud.verifySignInCode("fay@example.com", backend.code);
    expect(cloud.isSignedIn()).toBe(true);
    expect(shell!.secrets.has("zorv_session")).toBe(true);
  });

  it("keeps the token in memory only outside the shell", async () => {
    shell!.uninstall();
    shell = undefined;
    vi.doMock("../../base/native", async (original) => ({
      ...(await original<typeof import("../../base/native")>()),
      deploymentSettings: () => ({ backendUrl: backend.url, backendPublishableKey: "k", supportEmail: "s", providers: {} }),
    }));
    const cloud = await freshPage();
    const email = "eve@example.com";
    await cloud.sendSignInCode(email);
    await cloud.verifySignInCode(email, backend.code);
    expect(cloud.isSignedIn()).toBe(true);
    const { loadSessionToken } = await import("./tokenStorage");
    const token = await loadSessionToken();
    expect(token && backend.isRefreshTokenValid(token)).toBe(true);
    // Nothing of it reaches local storage.
    for (let i = 0; i < localStorage.length; i++) {
      expect(localStorage.getItem(localStorage.key(i)!)).not.toContain(token);
    }
    vi.doUnmock("../../base/native");
    await cloud.signOut();
    expect(await loadSessionToken()).toBeNull();
  });
});

describe("account calls", () => {
  async function signedIn(email: string) {
    shell!.secrets.set("zorv_session", backend.issueRefreshToken(email));
    const cloud = await freshPage();
    await cloud.startSessionRestore();
    await until(() => cloud.isSignedIn());
    return cloud;
  }

  it("sends feedback with the app version and maps a refusal through the cloud error texts", async () => {
    const cloud = await signedIn("fay@example.com");
    await cloud.sendFeedback("great");
    expect(backend.feedback.at(-1)).toEqual({ email: "fay@example.com", message: "great", version: "1.2.3" });

    (await import("../../base/i18n")).setUiLanguage("en"); // the fresh page's own language state
    backend.fail("feedback", { status: 429, body: { error: { code: "rate_limited", message: "今天提交太多" } } });
    await expect(cloud.sendFeedback("again")).rejects.toThrow("Too many submissions today. Try again tomorrow or email help@test");
    backend.fail("feedback", { status: 500, body: "not json" });
    await expect(cloud.sendFeedback("again")).rejects.toThrow("Submit failed. Please try again later");
  });

  it.each([
    [false, 403, "当前账号没有运营看板权限"],
    [true, 200, ""],
  ])("admin stats for admin=%s", async (admin, _status, message) => {
    const email = `admin-${admin}@example.com`;
    const cloud = await signedIn(email);
    if (admin) backend.admins.add(email);
    if (message) await expect(cloud.fetchAdminStats(7)).rejects.toThrow(message);
    else expect(await cloud.fetchAdminStats(7)).toMatchObject({ days: 7 });
  });

  it("deletes the account, then signs out; a failure names the support address", async () => {
    const cloud = await signedIn("gus@example.com");
    backend.fail("delete", { status: 500 });
    await expect(cloud.deleteAccount()).rejects.toThrow("删除失败，请稍后重试或联系 help@test");
    expect(cloud.isSignedIn()).toBe(true);
    await cloud.deleteAccount();
    expect(backend.deleted).toContain("gus@example.com");
    expect(cloud.isSignedIn()).toBe(false);
    await expect(cloud.deleteAccount()).rejects.toThrow("请先登录");
  });

  it("keeps a failed consent delivery pending and delivers it on the next token refresh", async () => {
    const cloud = await signedIn("hal@example.com");
    const before = backend.consents.length;
    backend.fail("consent", { status: 503 });
    await cloud.acceptAndRecordConsent();
    expect(JSON.parse(localStorage.getItem("zorv_legal_pending")!)).toMatchObject({ version: cloud.TERMS_VERSION });
    expect(backend.consents.length).toBe(before);
    await cloud.cloudClient().auth.refreshSession();
    await until(() => localStorage.getItem("zorv_legal_pending") === null);
    expect(backend.consents.at(-1)).toEqual({ email: "hal@example.com", termsVersion: cloud.TERMS_VERSION });
  });
});
