import type { AnswerRequest, AnswerRequestInput } from "../answers";
import type { CaptureDeps, CaptureLog } from "../live/capture";
import type { Conversation, TranscriptEntry } from "../history";
import type { KnowledgeBase } from "../knowledge";
import type { ChatProviderId, SttProviderId } from "../services/providers";
import type { StreamChatFn } from "../review";
import type { ProfileFields } from "../services/settings";
import type { TranscribeOptions } from "../services/stt";
import type { SpeechEngine, SpeechTimers } from "./speech";

export type MockFocus = "mixed" | "behavioral" | "technical";
export type MockCount = 3 | 5 | 8;
export type MockLanguage = "zh" | "en";

/** The choices of the practice setup screen. */
export interface MockInterviewConfig {
  focus: MockFocus;
  count: MockCount;
  language: MockLanguage;
  /** Read questions aloud. */
  speak: boolean;
  /** Prepare a reference answer per question. */
  reference: boolean;
}

export type MockPhase = "idle" | "preparing" | "speaking" | "answering" | "saving";

export interface AskedQuestion {
  question: string;
  /** When the reading began. */
  askedAt: number;
  /** When the answer window opened (the reading ended). */
  answerFrom: number;
}

export interface ReferenceHit {
  question: string;
  baseName: string;
  score: number;
  prepared: boolean;
}

export interface ReferenceAnswer {
  status: "streaming" | "done" | "error";
  text: string;
  hits: ReferenceHit[];
}

export type MockProfile = Pick<ProfileFields, "resume" | "jobDescription" | "projectNotes" | "knowledgeBaseIds">;

/** What the root hands the controller; every step reads the latest values when it runs. */
export interface MockInputs {
  provider: ChatProviderId;
  model: string;
  whisperProvider: SttProviderId;
  profile: MockProfile;
  onComplete(record: Conversation): void;
}

/** What the controller publishes. */
export interface MockState {
  phase: MockPhase;
  /** Of the current or last run. */
  config: MockInterviewConfig | null;
  questions: string[];
  index: number;
  asked: AskedQuestion[];
  /** The user's transcribed answers (source "self"). */
  transcript: TranscriptEntry[];
  /** Reference answers by question index. */
  references: Record<number, ReferenceAnswer>;
  level: number;
  error: string | null;
  usedFallback: boolean;
}

export interface MockLog extends CaptureLog {
  info(message: string, data?: unknown): void;
  warn(message: string, data?: unknown): void;
}

/** Everything the controller touches outside itself, so tests drive it in-process. */
export interface MockDeps extends CaptureDeps {
  timers: SpeechTimers;
  now(): number;
  /** A provider's key; for "zorv" the cloud access token. Empty when there is none. */
  readSecret(name: string): string;
  streamChat: StreamChatFn;
  transcribe(wavB64: string, options: TranscribeOptions): Promise<string>;
  spendBalance(ms: number): void;
  markBalanceExhausted(): void;
  /** The answer libraries as they are now. */
  libraries(): readonly KnowledgeBase[];
  buildAnswerRequest(input: AnswerRequestInput): AnswerRequest;
  /** The platform's speech synthesis, or null where there is none. */
  speech: SpeechEngine | null;
  /** Uniform in [0, 1): the question-bank shuffle. */
  random(): number;
  log: MockLog;
}
