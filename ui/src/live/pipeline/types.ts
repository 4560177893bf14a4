import type { TurnMetrics } from "../metrics";
import type { CommitReason } from "../turns";
import type { Classification } from "./classification";

export type QuestionStatus = "checking" | "answered" | "pending" | "ignored" | "merged";

/** What the workspace shows for one committed turn. */
export interface QuestionRecord {
  turnId: number;
  /** The committed turn text. */
  text: string;
  /** The question that is or would be answered; the text until the verdict. */
  question: string;
  status: QuestionStatus;
  commitReason: CommitReason;
  committedAt: number;
  /** For "ignored": "too-short", "chitchat", "logistics" or the classifier's type. */
  ignoredReason?: string;
  /** The turn's metrics at the time of this update. */
  metrics: TurnMetrics;
}

/** Called by whoever shows an answer, with wall-clock times. */
export interface AnswerHooks {
  onFirstVisible(ms: number): void;
  onDone(ms: number): void;
}

export type AnswerResult = false | "revealed" | "sent";

export interface AnswerRequest {
  /** The turn the answer belongs to; the chat keeps it with the answer it shows. */
  turnId: number;
  question: string;
  text: string;
  /** The hidden speculative generation to reveal, if one matches. */
  speculationId: string | null;
  hooks: AnswerHooks;
}

/** What the listening controller gives the pipeline. */
export interface PipelineDeps {
  classify(text: string, recentQuestions: string[], signal: AbortSignal): Promise<Classification>;
  /** Starts a hidden answer for the turn; its id, or null when none was started. */
  speculate(text: string, hooks: AnswerHooks, turnId: number): string | null;
  cancelSpeculation(id: string): void;
  /** Withdraws the answer shown last. */
  retract(): void;
  /** Shows an answer; false when answering is off. */
  answer(request: AnswerRequest): AnswerResult | Promise<AnswerResult>;
  onRecord(record: QuestionRecord): void;
  persistMetrics(metrics: TurnMetrics): void;
  now?(): number;
}
