// Keeps requests small: only the last few questions with what followed them, earlier answers
// reduced to their opening line and the points they made.
import { contentText, type ChatMessage } from "../services/providers";

export const HISTORY_QUESTION_CHARS = 1500;
export const HISTORY_CODE_ANSWER_CHARS = 6000;
export const SUMMARY_EXAMPLE_CHARS = 80;

function questionText(message: ChatMessage): string {
  const text = contentText(message.content);
  const cut = text.length > HISTORY_QUESTION_CHARS ? text.slice(0, HISTORY_QUESTION_CHARS) + "…" : text;
  return text.startsWith("<question>") ? cut : `<question>${cut}</question>`;
}

const BULLET = /^[-*•] /;
const BOLD = /\*\*(.+?)\*\*/g;
const EXAMPLE = /^(?:例|Example|For example)\s*[:：](.*)$/;

/** An earlier answer as its first line plus, when it made points, "（讲过：…）". */
export function summarizeAnswer(text: string): string {
  const lines = text.split("\n");
  const firstIndex = lines.findIndex((l) => l.trim() !== "");
  if (firstIndex < 0) return "";
  const later = lines.slice(firstIndex + 1).map((l) => l.trim());
  const bold = later
    .filter((l) => BULLET.test(l))
    .flatMap((l) => [...l.matchAll(BOLD)].map((m) => m[1].trim()))
    .filter((b) => b !== "");
  const example = later.map((l) => EXAMPLE.exec(l)).find((m) => m !== null);
  const parts = [...(bold.length ? [bold.join("、")] : []), ...(example ? [example[1].trim().slice(0, SUMMARY_EXAMPLE_CHARS)] : [])];
  const first = lines[firstIndex].trim();
  return parts.length ? `${first}\n（讲过：${parts.join("；")}）` : first;
}

/** The history as sent: from the `questions`-th last user message on, questions wrapped, answers summarised. */
export function trimHistory(history: readonly ChatMessage[], questions = 6): ChatMessage[] {
  const userIndexes = history.flatMap((m, i) => (m.role === "user" ? [i] : []));
  const from = userIndexes.length > questions ? userIndexes[userIndexes.length - questions] : 0;
  const kept = history.slice(from);
  let lastAnswer = -1;
  kept.forEach((m, i) => {
    if (m.role === "assistant") lastAnswer = i;
  });
  return kept.map((message, i): ChatMessage => {
    if (message.role === "user") return { role: "user", content: questionText(message) };
    if (message.role !== "assistant") return { role: message.role, content: message.content };
    const text = contentText(message.content);
    if (i === lastAnswer && text.includes("```")) {
      return { role: "assistant", content: text.slice(0, HISTORY_CODE_ANSWER_CHARS) };
    }
    return { role: "assistant", content: summarizeAnswer(text) };
  });
}
