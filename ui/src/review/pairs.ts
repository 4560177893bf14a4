import type { Conversation } from "../history";

/** One question the interviewer asked and the answer the assistant suggested (possibly ""). */
export interface QuestionPair {
  index: number;
  question: string;
  answer: string;
}

export function pairMessages(conversation: Pick<Conversation, "messages">): QuestionPair[] {
  const pairs: QuestionPair[] = [];
  for (const message of conversation.messages) {
    if (message.role === "user") {
      pairs.push({ index: pairs.length + 1, question: message.content.trim(), answer: "" });
      continue;
    }
    const last = pairs[pairs.length - 1];
    if (!last) continue;
    const text = message.content.trim();
    last.answer = last.answer ? `${last.answer}\n${text}` : text;
  }
  // Numbers stay as assigned so a dropped empty question leaves a visible gap, not a shift.
  return pairs.filter((pair) => pair.question !== "");
}
