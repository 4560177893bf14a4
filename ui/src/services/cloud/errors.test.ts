import { describe, expect, it } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { cloudErrorText, signInErrorFor, SignInRateLimitError, QuotaExhaustedError } from "./errors";

const body = (code: string, message?: string) => ({ error: { code, message } });

describe("cloudErrorText", () => {
  it.each([
    [body("rate_limited", "今天提交太多"), "Too many submissions today. Try again tomorrow or email support@zorv.ai"],
    [body("quota_exhausted", "时长不足，无法生成评分报告"), "Not enough Zorv Cloud time left to generate a scored report"],
    [body("quota_exhausted", "时长已用完"), "Zorv Cloud time is used up. Buy more time or switch to your own API key."],
    [body("no_upstream", "x"), "The service is temporarily unavailable. Please try again later."],
    [body("bad_file", "文件格式不对"), "Invalid request (文件格式不对)"],
    [body("bad_request"), "Invalid request"],
    [body("mystery", "神秘错误"), "神秘错误"],
    [body("mystery"), undefined],
    [{ error: "flat" }, undefined],
    [undefined, undefined],
  ])("English: %j -> %s", (input, expected) => {
    setUiLanguage("en");
    expect(cloudErrorText(input)).toBe(expected);
  });

  it("shows the server's own message unchanged in Chinese", () => {
    setUiLanguage("zh");
    expect(cloudErrorText(body("rate_limited", "今天提交太多"))).toBe("今天提交太多");
    expect(cloudErrorText(body("rate_limited"))).toBeUndefined();
  });
});

describe("signInErrorFor", () => {
  it.each([
    ["For security purposes, you can only request this after 37 seconds.", "发送太频繁，请 37 秒后再试", 37],
    ["only request this after 1 second", "发送太频繁，请 1 秒后再试", 1],
    ["Email rate limit exceeded", "请求太频繁，请稍后再试", undefined],
    ["Error sending magic link email", "验证邮件发送失败，请稍后再试", undefined],
    ["Token has expired or is invalid", "验证码错误或已过期", undefined],
    ["TypeError: Failed to fetch", "网络连接失败，请检查网络后重试", undefined],
    ["Something odd", "Something odd", undefined],
    // The web view's own words for a request without an answer, as the auth client passes them on.
    [{ name: "AuthRetryableFetchError", status: 0, message: "Load failed" }, "网络连接失败，请检查网络后重试", undefined],
    [{ name: "AuthRetryableFetchError", status: 0, message: "The operation timed out." }, "网络连接失败，请检查网络后重试", undefined],
    [{ name: "AuthRetryableFetchError", status: 0, message: "Something odd" }, "网络连接失败，请检查网络后重试", undefined],
    [{ name: "AuthRetryableFetchError", status: 502, message: "{}" }, "服务暂时不可用，请稍后再试", undefined],
    [{ name: "AuthApiError", status: 400, message: "Signups not allowed for otp" }, "Signups not allowed for otp", undefined],
    [{ name: "AuthApiError", status: 429, message: "Email rate limit exceeded" }, "请求太频繁，请稍后再试", undefined],
  ])("%j", (message, text, retryAfter) => {
    setUiLanguage("zh");
    const error = signInErrorFor(message);
    expect(error.message).toBe(text);
    expect(error instanceof SignInRateLimitError ? error.retryAfter : undefined).toBe(retryAfter);
  });

  it("names its errors so callers can react", () => {
    expect([new SignInRateLimitError(3).name, new QuotaExhaustedError().name]).toEqual(["SignInRateLimitError", "QuotaExhaustedError"]);
  });
});
