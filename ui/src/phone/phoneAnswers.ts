import { bilingual_text } from "../base/i18n";

export type AnswerOrigin = { source: "prepared"; library: string } | { source: "related" } | { source: "ai" };

export type PhoneAnswer = {
  id: string;
  index: number;
  question: string;
  answer: string;
  done: boolean;
} & AnswerOrigin;

export interface ScreenState {
  listening: boolean;
  profile?: string;
  discreet?: boolean;
}

export interface PhoneChatMessage {
  id: string;
  role: string;
  content: string;
}

/** The active profile's name as the phone shows it; undefined when no profile is active. */
export function screenProfileName(profile: { name: string } | undefined | null): string | undefined {
  if (!profile) return undefined;
  return profile.name.trim() || bilingual_text("默认档案", "Default profile");
}

/** One entry per question, paired with the assistant reply that directly follows it. */
export function buildPhoneAnswers(
  messages: readonly PhoneChatMessage[],
  streaming: boolean,
  originOf: (question: string) => AnswerOrigin,
): PhoneAnswer[] {
  const answers: PhoneAnswer[] = [];
  const last = messages.length - 1;
  for (let i = 0; i < messages.length; i++) {
    const message = messages[i];
    if (message.role !== "user") continue;
    const next = messages[i + 1];
    const reply = next?.role === "assistant" ? next : undefined;
    const isLastPair = reply ? i + 1 === last : i === last;
    answers.push({
      id: message.id,
      index: answers.length + 1,
      question: message.content,
      answer: reply?.content ?? "",
      done: reply !== undefined && !(isLastPair && streaming),
      ...originOf(message.content),
    });
    if (reply) i++;
  }
  return answers;
}
