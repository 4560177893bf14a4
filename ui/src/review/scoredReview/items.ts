import { normalizeForMatch, pairQuestionsWithAnswers, type Conversation } from "../../history";
import { pairMessages } from "..";
import type { ScoringItem } from "./types";

/** One item per asked question, carrying the user's answer and the answer the assistant suggested. */
export function buildItems(conversation: Conversation): ScoringItem[] {
  const suggestions = new Map<string, string>();
  // Later pairs overwrite earlier ones with the same normalised question.
  for (const p of pairMessages(conversation)) suggestions.set(normalizeForMatch(p.question), p.answer);
  const pairs = pairQuestionsWithAnswers(conversation.transcript ?? [], conversation.questionLog ?? []);
  return pairs.map((pair, i) => ({
    index: i + 1,
    pair,
    answerText: pair.answer
      .map((e) => e.text.trim())
      .join(" ")
      .trim(),
    followUpText: pair.followUps.map((e) => e.text.trim()).join(" / "),
    suggested: suggestions.get(normalizeForMatch(pair.question.question)) ?? "",
  }));
}
