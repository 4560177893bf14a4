// Decisions of the application root that depend only on their inputs.
import type { AccountStatus } from "../live/audioCheck";
import type { Conversation } from "../history";
import { isLiveScenario, type LiveScenarioId } from "../services/prompts";
import type { Profile } from "../services/settings";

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

/**
 * The question to focus in the chat column: the one whose answer the chat gave for `turnId`
 * (`answerTurns`: answer message id -> turn), else the latest user message asking the same.
 */
export function focusTarget(
  messages: readonly { id: string; role: string; content: string }[],
  question: string,
  turn?: { turnId: number; answerTurns: Readonly<Record<string, number>> },
): { id: string } | null {
  if (turn) {
    const at = messages.findIndex((m) => m.role === "assistant" && turn.answerTurns[m.id] === turn.turnId);
    if (at > 0 && messages[at - 1].role === "user") return { id: messages[at - 1].id };
  }
  const wanted = question.trim();
  for (let i = messages.length - 1; i >= 0; i--) {
    const m = messages[i];
    if (m.role === "user" && m.content.trim() === wanted) return { id: m.id };
  }
  return null;
}

/** The scenario live listening runs in: the current mode when it is a live one, else the interview. */
export function liveScenarioOf(mode: string): LiveScenarioId {
  return isLiveScenario(mode) ? mode : "interview";
}

export interface ExistingUserInputs {
  /** Key presence by provider; "zorv" is true while signed in. */
  configuredSecrets: Readonly<Record<string, boolean>>;
  conversationCount: number;
  rememberedEmail: boolean;
  profiles: ReadonlyArray<Pick<Profile, "resume" | "jobDescription" | "projectNotes">>;
}

/** Someone who has used the program before: a key, a record, a sign-in address or profile material. */
export function isExistingUser(inputs: ExistingUserInputs): boolean {
  return (
    Object.values(inputs.configuredSecrets).some(Boolean) ||
    inputs.conversationCount > 0 ||
    inputs.rememberedEmail ||
    inputs.profiles.some((p) => [p.resume, p.jobDescription, p.projectNotes].some((text) => text.trim() !== ""))
  );
}

export interface AccountStatusInputs {
  restoringCloud: boolean;
  needsSetup: boolean;
  /** The transcription service in effect. */
  sttService: string;
  /** The cloud account when signed in. */
  account: { balanceSeconds?: number } | undefined;
}

/** Who pays for listening, as the "Before you start" panel shows it; the first match wins. */
export function accountStatusOf(inputs: AccountStatusInputs): AccountStatus {
  if (inputs.restoringCloud) return { kind: "restoring" };
  if (inputs.needsSetup) return { kind: "setup" };
  if (inputs.sttService === "zorv") {
    if (!inputs.account) return { kind: "setup" };
    return { kind: "cloud", balanceSeconds: inputs.account.balanceSeconds };
  }
  return { kind: "byok" };
}

export type MainRow = "mock" | "live" | "chat";

/** What fills the main row: the mock interview replaces the live panel while open or running. */
export function mainRowOf(inputs: { liveOpen: boolean; mockOpen: boolean; mockActive: boolean }): MainRow {
  if (!inputs.liveOpen) return "chat";
  return inputs.mockOpen || inputs.mockActive ? "mock" : "live";
}
