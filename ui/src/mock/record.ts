// A finished practice run as a conversation record: the questions as the other party's speech
// and as question-log turns, so the scored review pairs each answer with its question, and the
// reference answers as assistant messages, which it shows as the suggested answers.
import type { ChatMessage, Conversation, QuestionLogEntry, TranscriptEntry } from "../history";
import type { AskedQuestion } from "./types";

const TITLE_CHARS = 30;
const UNTITLED = "Mock interview";

export function buildMockRecord(
  asked: readonly AskedQuestion[],
  answers: readonly TranscriptEntry[],
  now: number,
  referenceTexts: readonly (string | undefined)[],
): Conversation {
  // The id is fixed by when the run began, not when it was saved.
  const base = asked[0]?.askedAt ?? now;
  const messages: ChatMessage[] = [];
  asked.forEach((q, i) => {
    messages.push({ id: `mock-q-${base}-${i}`, role: "user", content: q.question });
    const reference = (referenceTexts[i] ?? "").trim();
    if (reference) messages.push({ id: `mock-a-${base}-${i}`, role: "assistant", content: reference });
  });
  const questionEntries: TranscriptEntry[] = asked.map((q) => ({
    source: "remote",
    tsStart: q.askedAt,
    tsEnd: Math.max(q.askedAt, q.answerFrom - 1),
    text: q.question,
  }));
  const transcript = [...questionEntries, ...answers].sort((a, b) => a.tsStart - b.tsStart);
  const questionLog: QuestionLogEntry[] = asked.map((q, i) => ({
    turnId: i + 1,
    question: q.question,
    text: q.question,
    committedAt: q.answerFrom,
    ignored: false,
  }));
  const first = asked[0]?.question;
  return {
    id: `mock-${base}`,
    title: first ? Array.from(first).slice(0, TITLE_CHARS).join("") : UNTITLED,
    mode: "interview",
    kind: "mock",
    messages,
    createdAt: base,
    updatedAt: now,
    ...(transcript.length > 0 ? { transcript } : {}),
    ...(questionLog.length > 0 ? { questionLog } : {}),
  };
}
