import { bilingual_text, uiLanguage } from "../../base/i18n";
import { supportEmail } from "./config";

// Texts given both for the backend's own messages and for failures the page words itself.
const QUOTA_EXHAUSTED = {
  zh: "Zorv 云时长已用完，请购买时长或切换为自带 Key",
  en: "Zorv Cloud time is used up. Buy more time or switch to your own API key.",
};
const UNAVAILABLE_TEXT = {
  zh: "服务暂时不可用，请稍后再试",
  en: "The service is temporarily unavailable. Please try again later.",
};

// What the cloud's "no time left" messages carry, in either language (the backend words its own).
const OUT_OF_TIME_MARKERS = ["时长不足", "时长已用完", "Zorv Cloud time"];

/** Whether a failure's message says the cloud's time has run out. */
export function isOutOfCloudTime(message: string): boolean {
  return OUT_OF_TIME_MARKERS.some((marker) => message.includes(marker));
}

/** The cloud's listening time is used up (HTTP 402); handlers mark the balance exhausted. */
export class QuotaExhaustedError extends Error {
  constructor(message?: string) {
    super(message ?? bilingual_text(QUOTA_EXHAUSTED.zh, QUOTA_EXHAUSTED.en));
    this.name = "QuotaExhaustedError";
  }
}

/** The backend refused to send another code yet; the sign-in screen counts `retryAfter` down. */
export class SignInRateLimitError extends Error {
  readonly retryAfter: number;
  constructor(retryAfter: number) {
    super(bilingual_text(`发送太频繁，请 ${retryAfter} 秒后再试`, `Too many requests. Try again in ${retryAfter} seconds`));
    this.name = "SignInRateLimitError";
    this.retryAfter = retryAfter;
  }
}

const UNAVAILABLE = new Set(["upstream_unavailable", "no_upstream", "upstream_error", "internal"]);
const INVALID = new Set(["bad_request", "bad_messages", "bad_model", "bad_file"]);

function englishFor(code: unknown, zh: string | undefined): string | undefined {
  switch (code) {
    case "unauthorized":
      return "Please sign in to your Zorv account first";
    case "quota_exhausted":
      return zh?.includes("评分报告") ? "Not enough Zorv Cloud time left to generate a scored report" : QUOTA_EXHAUSTED.en;
    case "rate_limited":
      return "Too many submissions today. Try again tomorrow or email " + supportEmail();
    case "too_many_images":
      return "Too many images in one request";
    case "audio_too_long":
      return "Audio segment is too long";
    case "forbidden":
      return "Access denied";
    case "not_found":
      return "Not found";
  }
  if (typeof code === "string" && UNAVAILABLE.has(code)) {
    return UNAVAILABLE_TEXT.en;
  }
  if (typeof code === "string" && INVALID.has(code)) return "Invalid request" + (zh ? ` (${zh})` : "");
  return zh;
}

/** The user text for a backend error body `{error: {code, message}}`, or nothing. */
export function cloudErrorText(body: unknown): string | undefined {
  const error = (body as { error?: unknown } | null | undefined)?.error;
  if (!error || typeof error !== "object") return undefined;
  const { code, message } = error as { code?: unknown; message?: unknown };
  const zh = typeof message === "string" ? message : undefined;
  if (uiLanguage() !== "en") return zh;
  return englishFor(code, zh);
}

/** What the auth client reports: its message, and for a request that failed, its name and status. */
export interface AuthFailure {
  message: string;
  name?: string;
  status?: number;
}

// How web views word a request that got no answer at all: WebKit ("Load failed"), Chromium
// ("Failed to fetch"), Firefox ("NetworkError ..."), Node ("fetch failed"), and time-outs.
const NO_ANSWER = ["load failed", "failed to fetch", "network", "fetch failed", "timed out", "timeout", "aborted"];

/** Maps the auth client's error onto what the sign-in screen shows, never a web view's raw text. */
export function signInErrorFor(failure: AuthFailure | string): Error {
  const { message, name, status } = typeof failure === "string" ? { message: failure } : failure;
  const lower = message.toLowerCase();
  // The auth client's wrapper for a request that failed in transit (status 0: no answer) or at a
  // gateway (5xx); its message is then the web view's exception text or an empty object.
  const transit = name === "AuthRetryableFetchError";
  const wait = /after (\d+) seconds?/.exec(lower);
  if (wait) return new SignInRateLimitError(Number(wait[1]));
  if (lower.includes("rate limit") || lower.includes("too many")) {
    return new Error(bilingual_text("请求太频繁，请稍后再试", "Too many requests. Please try again later"));
  }
  if (lower.includes("error sending")) {
    return new Error(bilingual_text("验证邮件发送失败，请稍后再试", "Couldn’t send the verification email. Please try again later"));
  }
  if (lower.includes("expired") || lower.includes("invalid")) {
    return new Error(bilingual_text("验证码错误或已过期", "The code is wrong or has expired"));
  }
  if ((transit && !status) || NO_ANSWER.some((words) => lower.includes(words))) {
    return new Error(bilingual_text("网络连接失败，请检查网络后重试", "Network error. Check your connection and try again"));
  }
  if (transit) {
    return new Error(bilingual_text(UNAVAILABLE_TEXT.zh, UNAVAILABLE_TEXT.en));
  }
  return new Error(message);
}
