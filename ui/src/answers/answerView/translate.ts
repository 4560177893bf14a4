// One-line translations of detected questions into the other language.
import { Logger } from "../../base/log";
import { pickClassifierModel, type ClassifierModel } from "../../live/pipeline";
import { streamChat, type ChatRequest } from "../../services/providers";

export type TranslationTarget = "en" | "zh";

/** The chat provider and model that stand in when no faster model is reachable. */
export interface TranslationFallback {
  provider: string;
  model: string;
}

export interface TranslateDeps {
  pickModel(fallback: TranslationFallback): ClassifierModel | undefined;
  streamChat(request: ChatRequest): AsyncIterable<string>;
}

const defaultDeps: TranslateDeps = {
  pickModel: (fallback) => pickClassifierModel(fallback as Parameters<typeof pickClassifierModel>[0]),
  streamChat,
};

const log = new Logger("Translate");
const CACHE_LIMIT = 200;
const TIMEOUT_MS = 8000;
const HAN = /[\u4e00-\u9fff]/;

export function translationTarget(text: string): TranslationTarget | undefined {
  const trimmed = text.trim();
  if (trimmed === "") return undefined;
  if (HAN.test(trimmed)) return "en";
  if (/[A-Za-z]{2}/.test(trimmed)) return "zh";
  return undefined;
}

const SYSTEM_PROMPT = [
  "你是面试现场的翻译，把面试官的问题翻译成目标语言，让候选人听懂。",
  '只输出一个 JSON 对象，不要输出其他内容：{"translation": "译文"}',
  "规则：",
  "1. 忠实、简洁、口语化，只译问题本身，不要回答、解释或补充。",
  "2. 技术术语（API 名、协议、芯片型号、缩写如 RTOS、DMA、I2C、MQTT、OTA）保留英文原样。",
  "3. 原文有明显的语音识别错字时，按最可能的意思翻译。",
].join("\n");

function userPrompt(question: string, target: TranslationTarget): string {
  return `目标语言：${target === "zh" ? "简体中文" : "English"}\n<question>${question}</question>`;
}

function readTranslation(reply: string, target: TranslationTarget): string | null {
  const start = reply.indexOf("{");
  const end = reply.lastIndexOf("}");
  if (start < 0 || end < start) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(reply.slice(start, end + 1));
  } catch {
    return null;
  }
  const value = (parsed as { translation?: unknown } | null)?.translation;
  if (typeof value !== "string") return null;
  const translation = value.trim();
  if (translation === "") return null;
  if (target === "zh" && !HAN.test(translation)) return null;
  return translation;
}

async function requestTranslation(
  question: string,
  target: TranslationTarget,
  fallback: TranslationFallback,
  deps: TranslateDeps,
): Promise<string | null> {
  const choice = deps.pickModel(fallback);
  if (!choice) return null;
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), TIMEOUT_MS);
  try {
    let reply = "";
    for await (const piece of deps.streamChat({
      provider: choice.provider,
      model: choice.model,
      apiKey: choice.apiKey,
      messages: [
        { role: "system", content: SYSTEM_PROMPT },
        { role: "user", content: userPrompt(question, target) },
      ],
      temperature: 0,
      maxTokens: 300,
      json: true,
      signal: controller.signal,
    })) {
      reply += piece;
    }
    const translation = readTranslation(reply, target);
    if (translation === null) log.warn("Unparseable translation", { reply: reply.slice(0, 200) });
    return translation;
  } catch (error) {
    log.warn("Translation failed", { error: error instanceof Error ? error.message : String(error) });
    return null;
  } finally {
    clearTimeout(timer);
  }
}

// Pending and finished translations by trimmed question, oldest insertion first.
const cache = new Map<string, Promise<string | null>>();

/**
 * The question in the other language, or null. Concurrent callers share one request; an empty
 * result is not kept, so the question is tried again next time.
 */
export function translateQuestion(text: string, fallback: TranslationFallback, deps: TranslateDeps = defaultDeps): Promise<string | null> {
  const question = text.trim();
  const target = translationTarget(question);
  if (!target) return Promise.resolve(null);
  const cached = cache.get(question);
  if (cached) return cached;

  const pending = requestTranslation(question, target, fallback, deps).then((result) => {
    if (result === null && cache.get(question) === pending) cache.delete(question);
    return result;
  });
  cache.set(question, pending);
  if (cache.size > CACHE_LIMIT) cache.delete(cache.keys().next().value!);
  return pending;
}
