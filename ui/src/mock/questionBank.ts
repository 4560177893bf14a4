import type { KnowledgeBase } from "../knowledge";

export const BANK_SIZE = 12;

/** Up to 12 questions of the enabled libraries in random order, for the interviewer to draw on. */
export function questionBank(knowledgeBaseIds: readonly string[], libraries: readonly KnowledgeBase[], random: () => number): string[] {
  if (knowledgeBaseIds.length === 0) return [];
  const bank = libraries
    .filter((library) => knowledgeBaseIds.includes(library.id))
    .flatMap((library) => library.entries.map((entry) => entry.question.trim()))
    .filter((question) => question !== "");
  // Fisher–Yates, so every order is equally likely.
  for (let i = bank.length - 1; i >= 1; i--) {
    const j = Math.floor(random() * (i + 1));
    [bank[i], bank[j]] = [bank[j], bank[i]];
  }
  return bank.slice(0, BANK_SIZE);
}
