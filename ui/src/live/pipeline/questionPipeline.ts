// What becomes of each committed turn: ignored, answered, left for the user, or merged into the
// turn that continued it. Also runs the detector's speculative answers and keeps each turn's
// metrics, writing exactly one line per committed turn.
import type { TurnMetrics } from "../metrics";
import type { SpeculationRequest, TurnCommit } from "../turns";
import { fallbackVerdict, type Classification } from "./classification";
import { prefilter } from "./prefilter";
import { questionSignal } from "./questionSignal";
import { textDiffers } from "./textDiffers";
import type { AnswerHooks, PipelineDeps, QuestionRecord } from "./types";

const RECENT_QUESTIONS = 3;

interface Speculation {
  turnId: number;
  text: string;
  /** The hidden generation's id; null when none runs. */
  id: string | null;
}

interface Turn {
  metrics: TurnMetrics;
  record?: QuestionRecord;
}

export class QuestionPipeline {
  private live: Speculation | null = null;
  private cache = new Map<string, Promise<Classification>>();
  private cacheTurn: number | null = null;
  private classifications = new AbortController();
  private recent: string[] = [];
  private readonly turns = new Map<number, Turn>();
  private readonly written = new Set<number>();
  private readonly superseded = new Set<number>();
  /** Raised by every reset, so a verdict that settles after it never starts an answer. */
  private run = 0;
  private readonly now: () => number;

  constructor(private readonly deps: PipelineDeps) {
    this.now = deps.now ?? (() => Date.now());
  }

  /** Whether the detector may speculate on a text (the pre-filter accepts it). */
  canSpeculate = (text: string): boolean => prefilter(text) === null;

  markSegment(turnId: number): void {
    this.turn(turnId).metrics.t1 = this.now();
  }

  markTranscript(turnId: number): void {
    this.turn(turnId).metrics.t2 = this.now();
  }

  /** Warms the verdict while the detector still waits, so it is often ready at the commit. */
  onPrepare(turnId: number, text: string): void {
    if (prefilter(text) === null) void this.classification(turnId, text);
  }

  onSpeculate({ turnId, text }: Pick<SpeculationRequest, "turnId" | "text">): void {
    this.cancelLive();
    const metrics = this.turn(turnId).metrics;
    metrics.speculations = (metrics.speculations ?? 0) + 1;
    const hooks = this.hooksFor(turnId);
    const speculation: Speculation = { turnId, text, id: this.deps.speculate(text, hooks, turnId) };
    this.live = speculation;

    void this.classification(turnId, text).then((verdict) => {
      if (this.live !== speculation || speculation.id === null) return;
      if (!verdict.isQuestion) {
        this.deps.cancelSpeculation(speculation.id);
        speculation.id = null;
      } else if (textDiffers(verdict.question, text)) {
        this.deps.cancelSpeculation(speculation.id);
        speculation.id = this.deps.speculate(verdict.question, hooks, turnId);
      }
    });
  }

  onCancelSpeculation = (): void => this.cancelLive();

  /** The speaker went on: the committed turn continues in a new one. */
  onReopen(oldTurnId: number): void {
    this.superseded.add(oldTurnId);
    const turn = this.turns.get(oldTurnId);
    const record = turn?.record;
    if (!turn || !record) return;
    if (record.status === "answered") this.deps.retract();
    if (record.status !== "ignored") {
      turn.metrics.outcome = "merged";
      this.publish(oldTurnId, { status: "merged" });
      this.writeMetrics(oldTurnId);
    }
  }

  async onCommit(commit: TurnCommit): Promise<void> {
    const { turnId, text } = commit;
    const run = this.run;
    const manual = commit.reason === "manual";
    const turn = this.turn(turnId);
    const m = turn.metrics;
    m.text = text;
    m.t0 = commit.speechEndedAt;
    m.t4 = commit.committedAt;
    m.commitReason = commit.reason;
    turn.record = {
      turnId,
      text,
      question: text,
      status: "checking",
      commitReason: commit.reason,
      committedAt: commit.committedAt,
      metrics: { ...m },
    };
    this.publish(turnId, {});

    let used: Speculation | null = null;
    if (this.live && this.live.turnId === turnId && commit.speculatedText === text) used = this.live;
    else this.cancelLive();
    this.live = null;

    if (!manual) {
      const reason = prefilter(text);
      if (reason) {
        m.classifier = "skipped";
        this.ignore(turnId, reason, used);
        return;
      }
    }

    const verdict = await this.classification(turnId, text);
    m.t3 = this.now();
    if (this.superseded.has(turnId)) {
      this.cancel(used);
      return;
    }
    m.classifier = verdict.source;
    let question = verdict.question;

    if (!manual && !verdict.isQuestion) {
      const signal = verdict.type === "noise" ? null : questionSignal(text);
      if (!signal || (signal.strength === "weak" && verdict.type === "chitchat")) {
        this.ignore(turnId, verdict.type, used);
        return;
      }
      question = signal.sentence;
      m.classifier = "signal";
      this.cancel(used);
      used = null;
    }

    // Listening stopped or restarted while the verdict was pending: leave the question for the
    // user instead of answering into a run that has ended.
    const ended = run !== this.run;
    if (!ended) {
      this.recent = [...this.recent, question].slice(-RECENT_QUESTIONS);
      this.flushEarlier(turnId);
    }
    m.question = question;

    const result = ended
      ? false
      : await this.deps.answer({ turnId, question, text, speculationId: used?.id ?? null, hooks: this.hooksFor(turnId) });
    // Reopened while an asynchronous answer was being shown: the turn stays merged, and the answer
    // goes as it would have had it been shown before the reopen.
    if (this.superseded.has(turnId)) {
      if (result === false) this.cancel(used);
      else this.deps.retract();
      return;
    }
    if (result === false) this.cancel(used);

    m.speculationUsed = result === "revealed";
    m.outcome = result !== false ? "answered" : "not-asked";
    this.publish(turnId, { question, status: result !== false ? "answered" : "pending" });
    // An answer that finished before its outcome was known is written now.
    if (result === false || m.t6 !== undefined) this.writeMetrics(turnId);
  }

  /** Timing hooks for an answer of the turn. */
  hooksFor(turnId: number): AnswerHooks {
    return {
      onFirstVisible: (ms) => {
        const turn = this.turns.get(turnId);
        if (!turn) return;
        turn.metrics.t5 = ms;
        this.publish(turnId, {});
      },
      onDone: (ms) => {
        const turn = this.turns.get(turnId);
        if (!turn) return;
        turn.metrics.t6 = ms;
        this.publish(turnId, {});
        if (turn.metrics.outcome !== undefined) this.writeMetrics(turnId);
      },
    };
  }

  /** Listening stopped: cancel everything in flight and write what is finished. */
  reset(): void {
    this.run += 1;
    this.cancelLive();
    this.classifications.abort();
    this.classifications = new AbortController();
    this.cache = new Map();
    this.cacheTurn = null;
    for (const [turnId, turn] of this.turns) {
      if (turn.metrics.t4 !== undefined && turn.metrics.outcome !== undefined) {
        this.writeMetrics(turnId);
        this.turns.delete(turnId);
      }
    }
    this.recent = [];
  }

  // --- internals -------------------------------------------------------------------------

  private turn(turnId: number): Turn {
    let turn = this.turns.get(turnId);
    if (!turn) {
      turn = { metrics: { turnId, text: "" } };
      this.turns.set(turnId, turn);
    }
    return turn;
  }

  /** The pending or settled verdict of a text of the turn; any failure is the fallback. */
  private classification(turnId: number, text: string): Promise<Classification> {
    if (this.cacheTurn !== turnId) {
      this.cache = new Map();
      this.cacheTurn = turnId;
    }
    let verdict = this.cache.get(text);
    if (!verdict) {
      let pending: Promise<Classification>;
      try {
        pending = this.deps.classify(text, [...this.recent], this.classifications.signal);
      } catch (error) {
        pending = Promise.reject(error);
      }
      verdict = pending.catch(() => fallbackVerdict(text));
      this.cache.set(text, verdict);
    }
    return verdict;
  }

  private ignore(turnId: number, reason: string, used: Speculation | null): void {
    this.cancel(used);
    const m = this.turn(turnId).metrics;
    m.outcome = "ignored";
    m.ignoredReason = reason;
    this.publish(turnId, { status: "ignored", ignoredReason: reason });
    this.writeMetrics(turnId);
  }

  private cancel(speculation: Speculation | null): void {
    if (speculation?.id != null) this.deps.cancelSpeculation(speculation.id);
    if (speculation) speculation.id = null;
  }

  private cancelLive(): void {
    this.cancel(this.live);
    this.live = null;
  }

  private publish(turnId: number, changes: Partial<QuestionRecord>): void {
    const turn = this.turns.get(turnId);
    if (!turn?.record) return;
    turn.record = { ...turn.record, ...changes, metrics: { ...turn.metrics } };
    this.deps.onRecord(turn.record);
  }

  private writeMetrics(turnId: number): void {
    const metrics = this.turns.get(turnId)?.metrics;
    if (!metrics || metrics.t4 === undefined || this.written.has(turnId)) return;
    this.written.add(turnId);
    this.deps.persistMetrics({ ...metrics });
  }

  /** Earlier turns that are settled are written and forgotten. */
  private flushEarlier(turnId: number): void {
    for (const [id, turn] of this.turns) {
      if (id < turnId && turn.metrics.t4 !== undefined && turn.metrics.outcome !== undefined) {
        this.writeMetrics(id);
        this.turns.delete(id);
      }
    }
  }
}
