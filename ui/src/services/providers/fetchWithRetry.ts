import { bilingual_text } from "../../base/i18n";
import { Logger } from "../../base/log";
import { BusyError, abortReason } from "./errors";

const log = new Logger("LLM");

const RETRY_DELAY_MS = 300;
const MAX_RETRY_AFTER_S = 8;
const DEFAULT_RETRY_AFTER_S = 3;

/** Sleeps, ending early with the abort error when the signal fires. */
export function sleep(ms: number, signal?: AbortSignal): Promise<void> {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) return reject(abortReason(signal));
    const onAbort = () => {
      clearTimeout(timer);
      reject(abortReason(signal!));
    };
    const timer = setTimeout(() => {
      signal?.removeEventListener("abort", onAbort);
      resolve();
    }, ms);
    signal?.addEventListener("abort", onAbort, { once: true });
  });
}

function retryAfterSeconds(response: Response): number {
  const value = Number(response.headers.get("retry-after"));
  return Number.isFinite(value) && value > 0 ? value : DEFAULT_RETRY_AFTER_S;
}

async function send(request: () => Promise<Response>, signal: AbortSignal | undefined): Promise<Response> {
  try {
    return await request();
  } catch (error) {
    if (signal?.aborted) throw abortReason(signal);
    log.error("Network request failed", error);
    throw new Error(bilingual_text("网络请求失败，请检查网络连接", "Network request failed. Check your connection"));
  }
}

/**
 * Sends a request with the retry rules shared by every model call: one wait-and-retry on 429
 * when the service asks for a short wait, and in cloud mode one retry of a network failure or
 * a server error (our own backend restarts and fails over; third-party services get no retry).
 */
export async function fetchWithRetry(request: () => Promise<Response>, signal: AbortSignal | undefined, cloud: boolean): Promise<Response> {
  let response: Response;
  try {
    response = await send(request, signal);
  } catch (error) {
    if (!cloud || signal?.aborted) throw error;
    log.warn("Cloud request failed, retrying once");
    await sleep(RETRY_DELAY_MS, signal);
    response = await send(request, signal);
  }
  if (cloud && response.status >= 500) {
    log.warn("Cloud server error, retrying once", { status: response.status });
    await response.body?.cancel().catch(() => {});
    await sleep(RETRY_DELAY_MS, signal);
    response = await send(request, signal);
  }
  if (response.status !== 429) return response;

  const wait = retryAfterSeconds(response);
  await response.body?.cancel().catch(() => {});
  if (wait > MAX_RETRY_AFTER_S) throw new BusyError();
  log.warn("Rate limited, retrying once", { wait });
  await sleep(wait * 1000 + RETRY_DELAY_MS, signal);
  const second = await send(request, signal);
  if (second.status === 429) {
    await second.body?.cancel().catch(() => {});
    throw new BusyError();
  }
  return second;
}
