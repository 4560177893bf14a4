// Question generation through the review request machinery (JSON reply, two attempts).
import { reviewCall, withReviewRetry, type StreamChatFn } from "../review";
import { isAbortError } from "../services/providers";
import { parseMockQuestions } from "./parseQuestions";
import type { MockLog } from "./types";

export const GENERATION_MAX_TOKENS = 800;

export interface GenerateOptions {
  provider: string;
  model: string;
  /** Empty when the chat provider has no key: nothing is asked. */
  apiKey: string;
  count: number;
  signal: AbortSignal;
  streamChat: StreamChatFn;
  log: MockLog;
}

export type GenerationOutcome = { questions: string[] } | { questions: undefined } | "cancelled";

/** The generated questions, undefined for the built-in set, or "cancelled". */
export async function generateMockQuestions(
  prompt: { system: string; user: string },
  options: GenerateOptions,
): Promise<GenerationOutcome> {
  if (!options.apiKey) return { questions: undefined };
  const call = {
    provider: options.provider,
    model: options.model,
    apiKey: options.apiKey,
    signal: options.signal,
    streamChat: options.streamChat,
  };
  try {
    const questions = await withReviewRetry(
      call,
      "mock-questions",
      () => reviewCall(call, prompt.system, prompt.user, GENERATION_MAX_TOKENS),
      (text) => parseMockQuestions(text, options.count),
    );
    return { questions };
  } catch (error) {
    if (options.signal.aborted || isAbortError(error)) return "cancelled";
    options.log.warn("Mock question generation failed", { error: error instanceof Error ? error.message : String(error) });
    return { questions: undefined };
  }
}
