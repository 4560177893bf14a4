import type { ChatMessage } from "../services/providers";
import type { ScenarioId } from "../services/prompts";
import type { ProfileFields } from "../services/settings";

/** The fields of the active profile an answer draws on (a `Profile` or `AppSettings.profile`). */
export type AnswerProfile = Pick<ProfileFields, "resume" | "jobDescription" | "projectNotes" | "knowledgeBaseIds">;

export interface AnswerRequestInput {
  mode: ScenarioId;
  profile: AnswerProfile;
  /** The earlier messages of the conversation, oldest first. */
  history: readonly ChatMessage[];
  question: string;
  /** Screenshot data URLs. */
  images?: readonly string[];
  /** Page texts read from screenshots. */
  pages?: readonly string[];
  /** A typed written problem in the interview scenario. */
  written?: boolean;
}

/** One chat request; without limits the streaming call's defaults apply. */
export interface AnswerRequest {
  messages: ChatMessage[];
  maxTokens?: number;
  temperature?: number;
}

export type ScreenRequestInput = Omit<AnswerRequestInput, "written">;
export type ScreenRequestBuilder = (input: ScreenRequestInput) => AnswerRequest;

export type AnswerLanguage = "chinese" | "english" | "pending";
