import { Logger } from "../../base/log";
import { classifierSpeaker, classifierSystemPrompt } from "../../services/prompts";
import { ClassifierTargets, streamChat as realStreamChat, type ChatRequest } from "../../services/providers";
import type { AppSettings } from "../../services/settings";
import { hasSecret as realHasSecret, readSecret as realReadSecret } from "../../services/settings";
import { isSignedIn as realIsSignedIn } from "../../services/cloud";
import { fallbackVerdict, parseClassification, type Classification } from "./classification";

export interface ClassifyOptions {
  provider: string;
  model: string;
  apiKey: string;
  recentQuestions?: readonly string[];
  signal?: AbortSignal;
  /** One limit for the whole call, both attempts included. */
  timeoutMs: number;
  scenario: string;
}

export interface ClassifierDeps {
  streamChat: (request: ChatRequest) => AsyncIterable<string>;
  log: Pick<Logger, "info" | "warn">;
}

const defaultDeps = (): ClassifierDeps => ({ streamChat: realStreamChat, log: new Logger("Classifier") });

/** The user message: the recent questions for context, then the utterance. */
export function classifierUserMessage(text: string, recentQuestions: readonly string[], scenario: string): string {
  const recent = recentQuestions.length ? "最近的问题：\n" + recentQuestions.map((q, i) => `${i + 1}. ${q}`).join("\n") + "\n\n" : "";
  return `${recent}${classifierSpeaker(scenario)}刚说：<utterance>${text}</utterance>`;
}

const abortError = () => new DOMException("The operation was aborted.", "AbortError");

/**
 * Asks the model whether the other party asked something that needs a reply. Never fails
 * except by the caller's cancellation: a missing answer gives the fallback verdict.
 */
export async function classifyUtterance(
  text: string,
  options: ClassifyOptions,
  deps: ClassifierDeps = defaultDeps(),
): Promise<Classification> {
  const { signal } = options;
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort(new DOMException("Classifier timed out", "TimeoutError"));
  }, options.timeoutMs);
  const forward = () => controller.abort(signal!.reason ?? abortError());
  if (signal?.aborted) forward();
  else signal?.addEventListener("abort", forward, { once: true });

  const messages = [
    { role: "system" as const, content: classifierSystemPrompt(options.scenario) },
    { role: "user" as const, content: classifierUserMessage(text, options.recentQuestions ?? [], options.scenario) },
  ];
  try {
    for (let attempt = 1; attempt <= 2 && !controller.signal.aborted; attempt++) {
      try {
        let raw = "";
        for await (const piece of deps.streamChat({
          provider: options.provider,
          model: options.model,
          apiKey: options.apiKey,
          messages,
          temperature: 0,
          maxTokens: 200,
          json: true,
          signal: controller.signal,
        })) {
          raw += piece;
        }
        const verdict = parseClassification(raw, text);
        if (verdict) return verdict;
        deps.log.warn("Unparseable classifier output", { attempt, raw: raw.slice(0, 200) });
      } catch (error) {
        if (timedOut || signal?.aborted) break;
        deps.log.warn("Classifier request failed", { attempt, error: error instanceof Error ? error.message : String(error) });
      }
    }
    if (signal?.aborted) throw signal.reason ?? abortError();
    deps.log.info("Classifier fell back to treating text as a question");
    return fallbackVerdict(text);
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener("abort", forward);
  }
}

export interface ClassifierModel {
  provider: string;
  model: string;
  apiKey: string;
}

export interface ClassifierModelDeps {
  hasSecret: (name: string) => boolean;
  readSecret: (name: string) => string;
  isSignedIn: () => boolean;
}

/** The fastest classifier the user can reach, with its key; nothing without a key. */
export function pickClassifierModel(
  settings: Pick<AppSettings, "provider" | "model">,
  deps: ClassifierModelDeps = { hasSecret: realHasSecret, readSecret: realReadSecret, isSignedIn: realIsSignedIn },
): ClassifierModel | undefined {
  const target: { provider: string; model: string } = deps.hasSecret("groq")
    ? ClassifierTargets.groq
    : deps.isSignedIn()
      ? ClassifierTargets.zorv
      : { provider: settings.provider, model: settings.model };
  const apiKey = deps.readSecret(target.provider);
  return apiKey ? { provider: target.provider, model: target.model, apiKey } : undefined;
}
