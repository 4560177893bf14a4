import { extractJsonObject } from "../review";

const MIN_QUESTION_CHARS = 4;

/**
 * The questions of a generation reply, or undefined when fewer than half of the wanted number are
 * usable: a run of mostly built-in questions reads better than a short one.
 */
export function parseMockQuestions(text: string, count: number): string[] | undefined {
  const questions = extractJsonObject(text)?.questions;
  if (!Array.isArray(questions)) return undefined;
  const texts = questions
    .map((item: unknown) => {
      if (typeof item === "string") return item.trim();
      const question = (item as { question?: unknown } | null)?.question;
      return typeof question === "string" ? question.trim() : "";
    })
    .filter((q) => Array.from(q).length >= MIN_QUESTION_CHARS)
    .slice(0, count);
  return texts.length >= Math.ceil(count / 2) ? texts : undefined;
}
