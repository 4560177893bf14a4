// Locating the user's quoted words in what was actually transcribed, and the cheap transcript
// quality checks that keep garbage away from the model.
import { bigramSimilarity, normalizeForMatch, type QuestionAnswerPair } from "../../history";
import type { ScoringItem } from "./types";

const MIN_QUOTE_CHARS = 6;
const WINDOW_SIMILARITY = 0.85;

function compact(text: string): string[] {
  return Array.from(normalizeForMatch(text).replace(/ /g, ""));
}

/** Whether a quote occurs in a text, tolerating case, punctuation and small transcription slips. */
export function quoteFoundIn(quote: string, text: string): boolean {
  const q = compact(quote);
  const t = compact(text);
  if (q.length < MIN_QUOTE_CHARS || t.length === 0) return false;
  const qs = q.join("");
  const ts = t.join("");
  if (ts.includes(qs)) return true;
  if (q.length > 1.1 * t.length) return false;
  const step = Math.max(1, Math.floor(q.length / 4));
  const reach = Math.floor(q.length * 0.9);
  for (let start = 0; start + reach <= t.length; start += step) {
    const window = t.slice(start, start + q.length).join("");
    if (bigramSimilarity(qs, window) >= WINDOW_SIMILARITY) return true;
  }
  return false;
}

/** The start time of the answer entry that holds a quote, or undefined when the answer lacks it. */
export function locateQuote(quote: string, pair: QuestionAnswerPair): number | undefined {
  const joined = pair.answer.map((e) => e.text).join(" ");
  if (!quoteFoundIn(quote, joined)) return undefined;
  let best = -1;
  let ts: number | undefined;
  for (const entry of pair.answer) {
    const score = quoteFoundIn(quote, entry.text) ? 2 : bigramSimilarity(quote, entry.text);
    if (score > best) {
      best = score;
      ts = entry.tsStart;
    }
  }
  return ts;
}

const HAN = /[\u4E00-\u9FFF]/gu;

export function countWords(text: string): number {
  const words = text.match(/[A-Za-z0-9']+/g)?.length ?? 0;
  const han = text.match(HAN)?.length ?? 0;
  return words + han;
}

/** Whether the recorded answer is so broken that scoring it would grade the transcriber. */
export function looksLikePoorTranscript(item: ScoringItem): boolean {
  const answers = item.pair.answer.map((e) => e.text.trim()).filter((t) => t !== "");
  if (answers.length === 0) return false;
  const question = item.pair.question.question;
  const englishQuestion = /[A-Za-z]/.test(question) && !/[\u4E00-\u9FFF]/.test(question);
  if (englishQuestion && (answers.join(" ").match(HAN)?.length ?? 0) >= 2) return true;
  if (answers.length >= 4) {
    const counts = answers.map(countWords).sort((a, b) => a - b);
    if (counts[Math.floor(counts.length / 2)] <= 3) return true;
  }
  return false;
}
