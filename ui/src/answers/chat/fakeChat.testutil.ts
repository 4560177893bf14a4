import { buildAnswerRequest, detectAnswerLanguage, forceEnglish, isEnglishQuestion, setScreenRequestBuilder } from "..";
import { restoringMessage } from "../../services/cloud";
import type { ChatRequest, FinishReason, VisionTarget } from "../../services/providers";
import { buildScreenRequest, readPages } from "../../screenshot";
import { emptyProfileFields } from "../../services/settings";
import { ChatEngine } from "./engine";
import type { ChatDeps, ChatOptions } from "./types";

setScreenRequestBuilder(buildScreenRequest);

/** What one call of the fake model does: stream pieces, then finish, fail, or wait for cancellation. */
export interface StreamPlan {
  pieces?: string[];
  finish?: FinishReason;
  error?: Error;
  /** Stays open after the pieces until the request is cancelled. */
  hang?: boolean;
}

const abortError = () => new DOMException("The operation was aborted.", "AbortError");

/** A scripted streamChat: each request takes the next plan (page readings included). */
export function fakeStreamChat() {
  const plans: StreamPlan[] = [];
  const requests: ChatRequest[] = [];
  async function* streamChat(request: ChatRequest): AsyncGenerator<string> {
    requests.push(request);
    const plan = plans.shift() ?? { pieces: [] };
    const signal = request.signal!;
    for (const piece of plan.pieces ?? []) {
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (signal.aborted) throw abortError();
      yield piece;
    }
    if (plan.hang) {
      await new Promise((_, reject) => {
        if (signal.aborted) reject(abortError());
        signal.addEventListener("abort", () => reject(abortError()), { once: true });
      });
    }
    if (plan.error) throw plan.error;
    request.onFinish?.(plan.finish ?? "stop");
  }
  return { streamChat, plans, requests };
}

export interface LogEntry {
  level: string;
  message: string;
  data?: unknown;
}

/** Collaborators for tests: a scripted model, a settable clock, recorded logs and clipboard. */
export function makeDeps(overrides: Partial<ChatDeps> = {}) {
  const model = fakeStreamChat();
  const clock = { now: 1_000_000 };
  const logs: LogEntry[] = [];
  const clipboard: string[] = [];
  let ids = 0;
  const entry = (level: string) => (message: string, data?: unknown) => logs.push({ level, message, data });
  const deps: ChatDeps = {
    streamChat: model.streamChat,
    readPages: (images, opts) => readPages(images, { ...opts, stream: model.streamChat }),
    buildAnswerRequest,
    isEnglishQuestion,
    detectAnswerLanguage,
    forceEnglish,
    pickVisionTarget: (): VisionTarget => ({ provider: "gemini", model: "gemini-vision" }),
    readSecret: (name) => `key-${name}`,
    isRestoringSession: () => false,
    restoringMessage,
    writeClipboard: async (text) => {
      clipboard.push(text);
    },
    now: () => clock.now,
    randomId: () => `id${++ids}`,
    log: { debug: entry("debug"), info: entry("info"), warn: entry("warn"), error: entry("error") },
    ...overrides,
  };
  return { deps, model, clock, logs, clipboard };
}

export function makeEngine(options: Partial<ChatOptions> = {}, overrides: Partial<ChatDeps> = {}) {
  const { deps, model, clock, logs, clipboard } = makeDeps(overrides);
  const errors: string[] = [];
  const engine = new ChatEngine(deps, {
    onError: (text) => errors.push(text),
    mode: "general",
    model: "deepseek-chat",
    provider: "deepseek",
    profile: emptyProfileFields(),
    ...options,
  });
  return { engine, model, clock, errors, logs, clipboard };
}

/** Lets the fake streams run until nothing is pending. */
export const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

export function recordingHooks() {
  const calls: string[] = [];
  return { calls, hooks: { onFirstVisible: (ms: number) => calls.push(`first@${ms}`), onDone: (ms: number) => calls.push(`done@${ms}`) } };
}
