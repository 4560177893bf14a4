import type { CommitReason } from "../turns";

export type TurnOutcome = "answered" | "not-asked" | "ignored" | "merged";
export type ClassifierSource = "skipped" | "llm" | "fallback" | "signal";

/**
 * Timing and fate of one committed turn; fields never set stay absent. Times are wall-clock ms,
 * the same clock as the audio event time stamps.
 */
export interface TurnMetrics {
  turnId: number;
  /** Committed turn text ("" until the commit). */
  text: string;
  /** Speech end (the commit's `speechEndedAt`). */
  t0?: number;
  /** Last remote segment of the turn arrived. */
  t1?: number;
  /** Last transcript of the turn arrived. */
  t2?: number;
  /** Classifier verdict settled. */
  t3?: number;
  /** Commit time. */
  t4?: number;
  /** First answer text visible. */
  t5?: number;
  /** Answer complete. */
  t6?: number;
  commitReason?: CommitReason;
  speculations?: number;
  classifier?: ClassifierSource;
  question?: string;
  outcome?: TurnOutcome;
  ignoredReason?: string;
  speculationUsed?: boolean;
}

export interface TurnDurations {
  /** t5 - t0: end of speech to the first visible answer text. */
  speechToFirstMs?: number;
  /** t2 - t0: end of speech to the last transcript. */
  sttMs?: number;
  /** t4 - t0: end of speech to the commit. */
  commitMs?: number;
  /** t5 - t4: commit to the first visible answer text. */
  answerMs?: number;
}
