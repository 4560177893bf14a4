// One model call of a review and the two-attempt rule around it.
import { bilingual_text } from "../base/i18n";
import { BusyError, isAbortError, sleep, streamChat, type ChatRequest } from "../services/providers";
import { reviewLog } from "./log";

export type StreamChatFn = (request: ChatRequest) => AsyncIterable<string>;

export interface ReviewCallOptions {
  provider: string;
  model: string;
  apiKey: string;
  signal?: AbortSignal;
  headers?: Record<string, string>;
  /** The chat client; tests pass a scripted one. */
  streamChat?: StreamChatFn;
}

export const BUSY_WAIT_MS = 20_000;
const ATTEMPTS = 2;

/** Asks for one JSON object and resolves to the whole streamed text. */
export async function reviewCall(options: ReviewCallOptions, system: string, user: string, maxTokens = 800): Promise<string> {
  const chat = options.streamChat ?? streamChat;
  const request: ChatRequest = {
    provider: options.provider,
    model: options.model,
    apiKey: options.apiKey,
    messages: [
      { role: "system", content: system },
      { role: "user", content: user },
    ],
    temperature: 0.2,
    maxTokens,
    json: true,
  };
  if (options.signal) request.signal = options.signal;
  if (options.headers) request.headers = options.headers;
  let text = "";
  for await (const piece of chat(request)) text += piece;
  return text;
}

/**
 * At most two attempts: a parsed reply returns at once, an unparseable one tries again, and after
 * two unparseable replies the result is undefined. A rate-limited first attempt waits before the
 * second so the provider's window can pass.
 */
export async function withReviewRetry<T>(
  options: { signal?: AbortSignal },
  label: string,
  call: () => Promise<string>,
  parse: (text: string) => T | undefined,
): Promise<T | undefined> {
  for (let attempt = 1; attempt <= ATTEMPTS; attempt++) {
    let text: string;
    try {
      text = await call();
    } catch (error) {
      if (options.signal?.aborted) throw error;
      reviewLog.warn("Review request failed", { label, attempt, error: errorText(error) });
      if (attempt === ATTEMPTS) throw error;
      if (error instanceof BusyError) await sleep(BUSY_WAIT_MS, options.signal);
      continue;
    }
    const result = parse(text);
    if (result !== undefined) return result;
    reviewLog.warn("Unparseable review output", { label, attempt });
  }
  return undefined;
}

/**
 * The summary step of a review, under the same two-attempt rule. A summary that failed or stayed
 * unparseable ends the review with one fixed text: the raw request error means nothing to the
 * user here, since the questions were already analysed. A cancellation still ends it as such.
 */
export async function reviewSummary<T>(
  options: { signal?: AbortSignal },
  label: string,
  call: () => Promise<string>,
  parse: (text: string) => T | undefined,
): Promise<T> {
  let summary: T | undefined;
  try {
    summary = await withReviewRetry(options, label, call, parse);
  } catch (error) {
    if (options.signal?.aborted || isAbortError(error)) throw error;
  }
  if (summary === undefined) {
    throw new Error(bilingual_text("汇总失败，请稍后重试或换一个模型", "Summary failed. Try again later or switch models"));
  }
  return summary;
}

/** Runs tasks with at most `limit` in flight; results in task order, the first failure fails all. */
export async function runLimited<T>(tasks: readonly (() => Promise<T>)[], limit: number): Promise<T[]> {
  const results: T[] = new Array(tasks.length);
  let cursor = 0;
  let failed = false;
  const worker = async () => {
    // After a failure the run is lost, so no worker starts another task.
    while (!failed && cursor < tasks.length) {
      const i = cursor++;
      try {
        results[i] = await tasks[i]();
      } catch (error) {
        failed = true;
        throw error;
      }
    }
  };
  const workers = Math.min(Math.max(1, limit), tasks.length);
  await Promise.all(Array.from({ length: workers }, worker));
  return results;
}

/** The hosted service takes two review requests at once; a user's own key gets one. */
export function reviewConcurrency(provider: string): number {
  return provider === "zorv" ? 2 : 1;
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
