// Decisions of the application root that depend only on their inputs.
import type { Conversation } from "../history";
import { isLiveScenario } from "../prompts";

/** A live conversation idle this long is not continued by a new start. */
export const SESSION_CONTINUE_MS = 1_800_000;

export function isStaleSession(conversation: Conversation | undefined, now: number): boolean {
  return conversation !== undefined && now - conversation.updatedAt > SESSION_CONTINUE_MS;
}

export interface RecentOfferInputs {
  dismissed: boolean;
  currentConversationId: string | null;
  hasMessages: boolean;
  listening: boolean;
  startTime: number;
}

/** The live session that ended shortly before this page load, offered for continuing. */
export function recentSessionOffer(conversations: readonly Conversation[], inputs: RecentOfferInputs): Conversation | undefined {
  if (inputs.dismissed || inputs.currentConversationId !== null || inputs.hasMessages || inputs.listening) return undefined;
  return conversations.find(
    (c) =>
      isLiveScenario(c.mode) &&
      c.kind === undefined &&
      c.updatedAt <= inputs.startTime &&
      inputs.startTime - c.updatedAt < SESSION_CONTINUE_MS,
  );
}

export type FirstRunAction = "sign-in" | "settings" | "none" | "wait";

export interface FirstRunInputs {
  initialized: boolean;
  provider: string;
  restoring: boolean;
  hasProviderSecret: boolean;
  listening: boolean;
}

/** What the first-run rule does once: ask for sign-in or a key when the chat provider lacks one. */
export function firstRunAction(inputs: FirstRunInputs): FirstRunAction {
  if (!inputs.initialized || (inputs.provider === "zorv" && inputs.restoring)) return "wait";
  if (inputs.hasProviderSecret || inputs.listening) return "none";
  return inputs.provider === "zorv" ? "sign-in" : "settings";
}

/** The latest user message asking the same question, to focus in the chat column. */
export function focusTarget(messages: readonly { id: string; role: string; content: string }[], question: string): { id: string } | null {
  const wanted = question.trim();
  for (let i = messages.length - 1; i >= 0; i--) {
    const m = messages[i];
    if (m.role === "user" && m.content.trim() === wanted) return { id: m.id };
  }
  return null;
}
