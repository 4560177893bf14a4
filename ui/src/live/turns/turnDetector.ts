import { commitWaitMs, completenessScore } from "./completeness";
import { joinTurnText } from "./turnText";
import type { CommitReason, TimerApi, TurnCommit, TurnDetectorOptions, TurnSnapshot, TurnState } from "./types";

/** A turn whose text is still empty after this much silence is dropped. */
export const EMPTY_TURN_LIMIT_MS = 2500;

interface LastCommit {
  turnId: number;
  segments: Map<number, string | null>;
  startedAt: number;
  speechEndedAt: number;
}

const globalTimers: TimerApi = {
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

/**
 * Groups the other party's transcribed segments into turns and decides when a turn is finished.
 * One pending re-evaluation timer at a time; every path clears it before scheduling anew.
 */
export class TurnDetector {
  private readonly now: () => number;
  private readonly timers: TimerApi;
  private readonly pauseMs: number;
  private readonly maxTurnMs: number;
  private readonly maxSpeculations: number;
  private readonly reopenMs: number;
  private readonly options: TurnDetectorOptions;

  private state: TurnState = "idle";
  private turnId = 0;
  private turnStartedAt = 0;
  /** Segment id -> transcript, or null while it is being transcribed. */
  private segments = new Map<number, string | null>();
  private silenceSince = 0;
  private timer: unknown = null;
  private speculatedText: string | null = null;
  private speculations = 0;
  private preparedText: string | null = null;
  private lastCommit: LastCommit | null = null;

  constructor(options: TurnDetectorOptions) {
    this.options = options;
    this.now = options.now ?? (() => Date.now());
    this.timers = options.timers ?? globalTimers;
    this.pauseMs = options.pauseMs ?? 300;
    this.maxTurnMs = options.maxTurnMs ?? 60_000;
    this.maxSpeculations = options.maxSpeculations ?? 3;
    this.reopenMs = options.reopenMs ?? 2000;
  }

  /** The remote speaker started talking (event time stamp). */
  speechStart(ts: number): void {
    this.clearTimer();
    if (this.state === "idle") this.beginTurn(ts);
    this.cancelSpeculation();
    this.state = "speaking";
    this.changed();
  }

  /** The remote speaker paused (event time stamp). */
  speechPause(ts: number): void {
    if (this.state !== "speaking") return;
    this.state = "paused";
    this.silenceSince = ts - this.pauseMs;
    this.changed();
    this.evaluate();
  }

  /** A remote segment arrived and its transcription starts. */
  segmentStarted(segId: number): void {
    if (this.state === "idle") {
      // A segment can arrive without a speech-start event.
      const now = this.now();
      this.speechStart(now);
      this.state = "paused";
      this.silenceSince = now;
    }
    this.segments.set(segId, null);
    this.changed();
  }

  /** The transcript of a segment arrived ("" after a failed transcription). */
  transcript(segId: number, text: string): void {
    if (!this.segments.has(segId)) return; // committed or dropped meanwhile
    this.segments.set(segId, text.trim());
    this.changed();
    this.evaluate();
  }

  /** Manual commit; false when there is nothing to commit. Does not wait for pending transcripts. */
  commitNow(): boolean {
    if (this.state === "idle" || !this.text()) return false;
    this.commit("manual");
    return true;
  }

  /** Drops the current turn and forgets the last commit, so nothing is reopened. */
  discard(): void {
    this.reset();
    this.lastCommit = null;
  }

  /** Drops the current turn; the last commit stays available for reopening. */
  reset(): void {
    this.cancelSpeculation();
    this.clearTimer();
    this.state = "idle";
    this.segments = new Map();
    this.changed();
  }

  snapshot(): TurnSnapshot {
    return {
      state: this.state,
      turnId: this.turnId,
      text: this.text(),
      pending: this.pendingCount(),
      speculating: this.speculatedText !== null,
    };
  }

  private beginTurn(ts: number): void {
    const last = this.lastCommit;
    this.lastCommit = null;
    this.turnId += 1;
    this.speculations = 0;
    this.preparedText = null;
    if (last && ts - last.speechEndedAt <= this.reopenMs) {
      this.turnStartedAt = last.startedAt;
      this.segments = new Map(last.segments);
      this.options.onReopen?.(last.turnId, this.turnId);
    } else {
      this.turnStartedAt = ts;
      this.segments = new Map();
    }
  }

  private evaluate(): void {
    this.clearTimer();
    if (this.state !== "paused" || this.pendingCount() > 0) return;
    const now = this.now();
    const silent = now - this.silenceSince;
    const text = this.text();

    if (!text) {
      if (silent >= EMPTY_TURN_LIMIT_MS) this.reset();
      else this.schedule(EMPTY_TURN_LIMIT_MS - silent);
      return;
    }
    if (now - this.turnStartedAt >= this.maxTurnMs) {
      this.commit("max-length");
      return;
    }
    if (text !== this.preparedText) {
      this.preparedText = text;
      this.options.onPrepare?.(this.turnId, text);
    }
    const score = completenessScore(text);
    this.maybeSpeculate(text, score);

    const wait = commitWaitMs(score);
    if (silent >= wait) this.commit("silence");
    else this.schedule(wait - silent);
  }

  private maybeSpeculate(text: string, score: number): void {
    if (text === this.speculatedText) return;
    if (score < 0.5 || this.speculations >= this.maxSpeculations) return;
    if (this.options.canSpeculate && !this.options.canSpeculate(text)) return;
    this.cancelSpeculation();
    this.speculations += 1;
    this.speculatedText = text;
    this.options.onSpeculate?.({ turnId: this.turnId, text, attempt: this.speculations });
  }

  private commit(reason: CommitReason): void {
    const now = this.now();
    const commit: TurnCommit = {
      turnId: this.turnId,
      text: this.text(),
      speculatedText: this.speculatedText,
      segIds: [...this.segments.keys()].sort((a, b) => a - b),
      reason,
      startedAt: this.turnStartedAt,
      speechEndedAt: this.state === "paused" ? this.silenceSince : now,
      committedAt: now,
    };
    // The pipeline decides whether the live speculation is used; don't cancel it here.
    this.speculatedText = null;
    // A manual or over-long turn was cut on purpose and is never continued.
    this.lastCommit =
      reason === "silence"
        ? {
            turnId: commit.turnId,
            segments: new Map(this.segments),
            startedAt: commit.startedAt,
            speechEndedAt: commit.speechEndedAt,
          }
        : null;
    this.reset();
    this.options.onCommit(commit);
  }

  private cancelSpeculation(): void {
    if (this.speculatedText === null) return;
    this.speculatedText = null;
    this.options.onCancelSpeculation?.(this.turnId);
  }

  private text(): string {
    const ids = [...this.segments.keys()].sort((a, b) => a - b);
    return joinTurnText(ids.map((id) => this.segments.get(id)));
  }

  private pendingCount(): number {
    let pending = 0;
    for (const value of this.segments.values()) if (value === null) pending += 1;
    return pending;
  }

  private schedule(ms: number): void {
    this.timer = this.timers.setTimeout(() => {
      this.timer = null;
      this.evaluate();
    }, ms);
  }

  private clearTimer(): void {
    if (this.timer === null) return;
    this.timers.clearTimeout(this.timer);
    this.timer = null;
  }

  private changed(): void {
    this.options.onChange?.(this.snapshot());
  }
}
