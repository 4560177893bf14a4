import type { CaptureDeps, CaptureLog } from "./capture";
import type { Conversation, QuestionLogEntry, TranscriptEntry } from "../history";
import type { TurnMetrics } from "./metrics";
import type {
  AnswerHooks,
  AnswerRequest,
  AnswerResult,
  ClassifierModel,
  ClassifyOptions,
  Classification,
  QuestionRecord,
} from "./pipeline";
import type { AppSettings, ProfileFields } from "../services/settings";
import type { TranscribeOptions } from "../services/stt";
import type { TurnSnapshot } from "./turns";

export type SttProvider = "zorv" | "groq" | "openai";
export type LiveScenario = "interview" | "meeting" | "customer-service";

/** What the root hands the controller; every step reads the latest values when it runs. */
export interface ListeningInputs {
  /** The transcription provider in effect (already picked by key presence). */
  whisperProvider: SttProvider;
  language: "zh" | "en" | "auto";
  profile: Pick<ProfileFields, "resume" | "jobDescription" | "projectNotes">;
  /** Chat provider and model: only the classifier's model choice reads them. */
  provider: AppSettings["provider"];
  model: string;
  autoAsk: boolean;
  /** Read once per start. */
  recordSelf: boolean;
  scenario: LiveScenario;
  /** Starts a hidden answer for the turn; the chat keeps the turn id with it. */
  speculate(question: string, hooks: AnswerHooks, turnId: number): string | null;
  cancelSpeculation(id: string): void;
  retractLast(): void;
  /** Shows an answer for `request.turnId`; false when it could not be started (the question then waits for the user). */
  answer(request: AnswerRequest): AnswerResult | Promise<AnswerResult>;
}

/** Last rms of "audio:level": `level` for "remote", `selfLevel` for any other source. */
export interface AudioLevels {
  level: number;
  selfLevel: number;
}

/** What the controller publishes for the views (the levels apart, in the controller's `levels`). */
export interface ListeningState {
  isListening: boolean;
  deviceInfo: string;
  error: string | null;
  quotaExhausted: boolean;
  turn: TurnSnapshot;
  questions: QuestionRecord[];
  transcript: TranscriptEntry[];
  questionLog: QuestionLogEntry[];
  recordingSelf: boolean;
  reconnecting: boolean;
  hotwords: string[];
}

export interface LiveTimers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  setInterval(fn: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

export interface LiveLog extends CaptureLog {
  info(message: string, data?: unknown): void;
  warn(message: string, data?: unknown): void;
}

/** Everything the controller touches outside itself, so tests can drive it in-process. */
export interface LiveDeps extends CaptureDeps {
  timers: LiveTimers;
  now(): number;
  transcribe(wavB64: string, options: TranscribeOptions): Promise<string>;
  /** A provider's key; for "zorv" the cloud access token. Empty when there is none. */
  readSecret(name: string): string;
  isRestoringSession(): boolean;
  spendBalance(ms: number): void;
  markBalanceExhausted(): void;
  refreshAccount(): Promise<unknown>;
  pickClassifierModel(settings: Pick<AppSettings, "provider" | "model">): ClassifierModel | undefined;
  classifyUtterance(text: string, options: ClassifyOptions): Promise<Classification>;
  writeTurnMetrics(metrics: TurnMetrics): void;
  log: LiveLog;
}

export type { Conversation };
