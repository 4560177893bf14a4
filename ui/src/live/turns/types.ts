export type TurnState = "idle" | "speaking" | "paused";

export type CommitReason = "silence" | "max-length" | "manual";

/** What the workspace shows of the turn in progress. */
export interface TurnSnapshot {
  state: TurnState;
  turnId: number;
  /** The turn text so far (pending transcripts count as empty). */
  text: string;
  /** Segments whose transcript has not arrived yet. */
  pending: number;
  /** A speculative answer is live for this turn. */
  speculating: boolean;
}

/** A finished turn, handed to `onCommit`. */
export interface TurnCommit {
  turnId: number;
  text: string;
  /** Text of the speculation live at the commit, if any. */
  speculatedText: string | null;
  /** Segment ids of the turn, ascending. */
  segIds: number[];
  reason: CommitReason;
  startedAt: number;
  /** Start of the final silence; the commit time when the speaker was still talking. */
  speechEndedAt: number;
  committedAt: number;
}

export interface SpeculationRequest {
  turnId: number;
  text: string;
  /** 1 for the first speculation of the turn, 2 for the next... */
  attempt: number;
}

/** Timer functions, injectable so tests can drive time by hand. */
export interface TimerApi {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface TurnDetectorOptions {
  /** Milliseconds on the same clock as the native event time stamps. */
  now?: () => number;
  timers?: TimerApi;
  /** How long the speaker had already been silent when a pause event arrives. */
  pauseMs?: number;
  maxTurnMs?: number;
  maxSpeculations?: number;
  reopenMs?: number;
  onChange?: (snapshot: TurnSnapshot) => void;
  onCommit: (commit: TurnCommit) => void;
  onPrepare?: (turnId: number, text: string) => void;
  onSpeculate?: (request: SpeculationRequest) => void;
  onCancelSpeculation?: (turnId: number) => void;
  onReopen?: (oldTurnId: number, newTurnId: number) => void;
  canSpeculate?: (text: string) => boolean;
}
