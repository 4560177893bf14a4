import { languageBlock } from "../services/prompts";
import type { ChatMessage } from "../services/providers";
import type { AnswerLanguage } from "./types";

const CJK = /[\u4e00-\u9fff]/g;
const LATIN = /[A-Za-z]/g;

const count = (text: string, pattern: RegExp) => text.match(pattern)?.length ?? 0;

export function isEnglishQuestion(text: string): boolean {
  return count(text, LATIN) > 0 && count(text, CJK) === 0;
}

/** Decides from the first streamed text whether an answer is coming in Chinese or English. */
export function detectAnswerLanguage(textSoFar: string): AnswerLanguage {
  if (count(textSoFar, CJK) > 5) return "chinese";
  if (count(textSoFar, LATIN) > 20) return "english";
  return "pending";
}

export const ENGLISH_RETRY_SENTENCE = "IMPORTANT: Your previous attempt was in Chinese. Answer in English only, every line.";

/** The same request, insisting on English, for the one retry after a Chinese start. */
export function forceEnglish(messages: readonly ChatMessage[]): ChatMessage[] {
  const out = [...messages];
  const first = out[0];
  if (first?.role === "system" && typeof first.content === "string") {
    out[0] = {
      ...first,
      content: first.content + "\n\n" + languageBlock("interview") + "\n" + ENGLISH_RETRY_SENTENCE,
    };
  }
  const lastIndex = out.length - 1;
  const last = out[lastIndex];
  if (last?.role === "user" && typeof last.content === "string") {
    out[lastIndex] = { ...last, content: last.content + "\n" + ENGLISH_RETRY_SENTENCE };
  }
  return out;
}
