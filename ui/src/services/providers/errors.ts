import { bilingual_text } from "../../base/i18n";
import { Logger } from "../../base/log";
import { cloudErrorText } from "../cloud/errors";
import { chatProvider } from "./tables";

const log = new Logger("LLM");

/** The stall watchdog fired: nothing arrived for the idle time. */
export class StallError extends Error {
  constructor() {
    super(bilingual_text("等了很久没有收到回答，可能是网络不稳定", "No response for a while. The network may be unstable"));
    this.name = "StallError";
  }
}

/** The service answered 429 and waiting it out was not possible. */
export class BusyError extends Error {
  constructor() {
    super(bilingual_text("服务繁忙（请求过于频繁），请稍后再试", "The service is busy (too many requests). Please try again later"));
    this.name = "BusyError";
  }
}

export function isAbortError(error: unknown): boolean {
  return error instanceof Error && error.name === "AbortError";
}

/** The abort reason of a signal as a throwable (the platform's AbortError when none was given). */
export function abortReason(signal: AbortSignal): unknown {
  return signal.reason ?? new DOMException("The operation was aborted.", "AbortError");
}

function errorDetail(body: string): { detail: string; parsed: unknown } {
  let parsed: unknown;
  try {
    parsed = JSON.parse(body);
  } catch {
    parsed = undefined;
  }
  const obj = parsed as { error?: { message?: unknown }; message?: unknown } | undefined;
  if (obj && typeof obj === "object") {
    if (obj.error && typeof obj.error === "object" && typeof obj.error.message === "string") {
      return { detail: obj.error.message, parsed };
    }
    if (typeof obj.message === "string") return { detail: obj.message, parsed };
  }
  return { detail: body.slice(0, 200), parsed };
}

/**
 * Turns a failed response into the error the user sees. `label` is the service's label pair;
 * the texts are plain strings, never markup.
 */
export async function providerStatusError(response: Response, label: { zh: string; en: string }): Promise<Error> {
  let body = "";
  try {
    body = await response.text();
  } catch {
    body = "";
  }
  const { detail, parsed } = errorDetail(body);
  const status = response.status;
  log.error("API request failed", { provider: label.en, status, detail });

  const cloudLabel = chatProvider("zorv")!.label;
  if (label.zh === cloudLabel.zh && label.en === cloudLabel.en) {
    const text = cloudErrorText(parsed);
    if (text) return new Error(text);
  }
  if (status === 429) return new BusyError();

  const zh = label.zh;
  const en = label.en;
  if (status === 400) {
    return new Error(bilingual_text(`请求参数错误（${zh}）：${detail}`, `Bad request (${en}): ${detail}`));
  }
  if (status === 401) {
    const gap = zh.endsWith("）") ? "" : " ";
    return new Error(
      bilingual_text(`${zh}${gap}的 API Key 无效或已过期，请在设置中检查`, `The ${en} API key is invalid or expired. Check it in Settings`),
    );
  }
  if (status === 403) {
    return new Error(
      bilingual_text(
        `${zh} 拒绝访问（403），可能是 Key 没有该模型的权限`,
        `${en} denied access (403); the key may not have access to this model`,
      ),
    );
  }
  if (status === 404) {
    return new Error(
      bilingual_text(`${zh} 找不到该模型或接口（404）：${detail}`, `${en} couldn’t find the model or endpoint (404): ${detail}`),
    );
  }
  if (status >= 500) {
    return new Error(bilingual_text(`${zh} 服务器错误（${status}），请稍后重试`, `${en} server error (${status}). Please try again later`));
  }
  return new Error(bilingual_text(`${zh} 请求失败（${status}）：${detail}`, `${en} request failed (${status}): ${detail}`));
}
