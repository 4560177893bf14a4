import { describe, expect, it, vi } from "vitest";
import type { TurnMetrics } from "../metrics";
import type { TurnCommit } from "../turns";
import type { Classification } from "./classification";
import { QuestionPipeline } from "./questionPipeline";
import type { AnswerRequest, AnswerResult, QuestionRecord } from "./types";

interface Deferred {
  resolve(v: Classification): void;
  reject(e: unknown): void;
}

/** A pipeline whose classifier answers by hand (or from `verdicts` at once). */
function harness(options: { verdicts?: Record<string, Partial<Classification>>; answer?: AnswerResult } = {}) {
  let clock = 10_000;
  const pending = new Map<string, Deferred>();
  const records: QuestionRecord[] = [];
  const lines: TurnMetrics[] = [];
  const answers: AnswerRequest[] = [];
  let nextId = 1;
  const deps = {
    classify: vi.fn((text: string, _recent: string[], signal: AbortSignal) => {
      const fixed = options.verdicts?.[text];
      if (fixed) return Promise.resolve({ isQuestion: true, type: "technical", question: text, source: "llm", ...fixed } as Classification);
      return new Promise<Classification>((resolve, reject) => {
        pending.set(text, { resolve, reject });
        signal.addEventListener("abort", () => reject(signal.reason));
      });
    }),
    speculate: vi.fn((_text: string) => `gen-${nextId++}`),
    cancelSpeculation: vi.fn(),
    retract: vi.fn(),
    answer: vi.fn((request: AnswerRequest): AnswerResult => {
      answers.push(request);
      return options.answer ?? (request.speculationId ? "revealed" : "sent");
    }),
    onRecord: (r: QuestionRecord) => records.push(r),
    persistMetrics: (m: TurnMetrics) => lines.push(m),
    now: () => clock,
  };
  const pipeline = new QuestionPipeline(deps);
  const commit = (turnId: number, text: string, extra: Partial<TurnCommit> = {}): Promise<void> => {
    clock += 100;
    return pipeline.onCommit({
      turnId,
      text,
      speculatedText: null,
      segIds: [turnId],
      reason: "silence",
      startedAt: clock - 3000,
      speechEndedAt: clock - 500,
      committedAt: clock,
      ...extra,
    });
  };
  const last = (turnId: number) => records.filter((r) => r.turnId === turnId).at(-1)!;
  const flush = () => new Promise((r) => setTimeout(r, 0));
  return { pipeline, deps, pending, records, lines, answers, commit, last, flush, tick: (ms: number) => (clock += ms) };
}

const chitchat = { isQuestion: false, type: "chitchat" as const };

describe("QuestionPipeline outcomes", () => {
  it("ignores small talk without a model call and writes its line at once", async () => {
    const h = harness();
    await h.commit(1, "好的，稍等一下。");
    expect(h.deps.classify).not.toHaveBeenCalled();
    expect(h.last(1)).toMatchObject({ status: "ignored", ignoredReason: "chitchat" });
    expect(h.lines).toHaveLength(1);
    expect(h.lines[0]).toMatchObject({ outcome: "ignored", ignoredReason: "chitchat", classifier: "skipped", text: "好的，稍等一下。" });
    expect(h.lines[0]).not.toHaveProperty("question");
    expect(h.lines[0]).not.toHaveProperty("t3");
    expect(h.records[0]).toMatchObject({ status: "checking", question: "好的，稍等一下。" });
  });

  it("a failing classifier yields the fallback verdict, which is answered", async () => {
    const h = harness();
    const done = h.commit(1, "how do you shard the orders table");
    h.pending.get("how do you shard the orders table")!.reject(new Error("missing key"));
    await done;
    expect(h.answers[0]).toMatchObject({ question: "how do you shard the orders table", speculationId: null });
    expect(h.last(1)).toMatchObject({ status: "answered", metrics: { classifier: "fallback", outcome: "answered" } });
    expect(h.lines).toHaveLength(0); // written when the answer is done
    h.answers[0].hooks.onFirstVisible(12_000);
    h.answers[0].hooks.onDone(15_000);
    expect(h.lines).toEqual([expect.objectContaining({ turnId: 1, t5: 12_000, t6: 15_000, outcome: "answered" })]);
  });

  it.each([
    [
      "a strong signal is answered with its sentence",
      "OK. So my next question is how you scaled the service",
      chitchat,
      "answered",
      "So my next question is how you scaled the service",
    ],
    ["a weak signal with chitchat is ignored", "Is it done yet?", chitchat, "ignored", undefined],
    [
      "a weak signal with a technical type is answered",
      "Is it done yet?",
      { isQuestion: false, type: "technical" as const },
      "answered",
      "Is it done yet?",
    ],
    [
      "noise is never rescued by a signal",
      "So my next question is how you scaled it",
      { isQuestion: false, type: "noise" as const },
      "ignored",
      undefined,
    ],
  ])("%s", async (_name, text, verdict, status, question) => {
    const h = harness({ verdicts: { [text]: verdict } });
    await h.commit(1, text);
    expect(h.last(1).status).toBe(status);
    if (status === "answered") {
      expect(h.answers[0].question).toBe(question);
      expect(h.last(1).metrics.classifier).toBe("signal");
    } else {
      expect(h.last(1).ignoredReason).toBe(verdict.type);
    }
  });

  it("a manual commit of small talk is classified and answered", async () => {
    const h = harness({ verdicts: { 好的: chitchat } });
    await h.commit(1, "好的", { reason: "manual" });
    expect(h.deps.classify).toHaveBeenCalledTimes(1);
    expect(h.answers[0].question).toBe("好的");
  });

  it("with automatic answering off a question ends pending / not-asked and is written at once", async () => {
    const h = harness({ verdicts: { "什么是幂等？": {} }, answer: false });
    await h.commit(1, "什么是幂等？");
    expect(h.last(1).status).toBe("pending");
    expect(h.lines).toEqual([expect.objectContaining({ outcome: "not-asked", question: "什么是幂等？" })]);
  });
});

describe("one metrics line per committed turn", () => {
  it("writes every turn exactly once, answered turns at the latest when a later one is answered or at reset", async () => {
    const h = harness({ verdicts: { "什么是幂等？": {}, "讲讲分布式锁？": {}, "那缓存呢？": {} } });
    await h.commit(1, "什么是幂等？");
    await h.commit(2, "好的");
    expect(h.lines.map((l) => [l.turnId, l.outcome])).toEqual([[2, "ignored"]]);
    await h.commit(3, "讲讲分布式锁？");
    expect(h.lines.map((l) => [l.turnId, l.outcome])).toEqual([
      [2, "ignored"],
      [1, "answered"],
    ]);
    // Turn 1's answer finishing late writes nothing more.
    h.answers[0].hooks.onDone(99_999);
    await h.commit(4, "那缓存呢？");
    h.answers[2].hooks.onDone(100_000);
    h.pipeline.reset();
    expect(h.lines.map((l) => l.turnId).sort()).toEqual([1, 2, 3, 4]);
    h.answers[1].hooks.onDone(100_001);
    expect(h.lines).toHaveLength(4);
  });

  it("uncommitted turns are never written", () => {
    const h = harness();
    h.pipeline.markSegment(7);
    h.pipeline.markTranscript(7);
    h.pipeline.onSpeculate({ turnId: 7, text: "为什么？" });
    h.pipeline.reset();
    expect(h.lines).toHaveLength(0);
  });
});

describe("reopening", () => {
  it("a turn reopened while its verdict is pending ends merged and gets no answer", async () => {
    const h = harness();
    const done = h.commit(1, "为什么选 Redis？");
    h.pipeline.onReopen(1);
    expect(h.last(1).status).toBe("merged");
    h.pending.get("为什么选 Redis？")!.resolve({ isQuestion: true, type: "technical", question: "为什么选 Redis？", source: "llm" });
    await done;
    expect(h.answers).toHaveLength(0);
    expect(h.last(1).status).toBe("merged");
    expect(h.lines).toEqual([expect.objectContaining({ turnId: 1, outcome: "merged" })]);
  });

  it("reopening an answered turn retracts the answer and marks it merged; an ignored one stays", async () => {
    const h = harness({ verdicts: { "为什么选 Redis？": {} } });
    await h.commit(1, "为什么选 Redis？");
    h.pipeline.onReopen(1);
    expect(h.deps.retract).toHaveBeenCalledTimes(1);
    expect(h.last(1).status).toBe("merged");
    expect(h.lines).toEqual([expect.objectContaining({ turnId: 1, outcome: "merged" })]);
    h.answers[0].hooks.onDone(20_000);
    expect(h.lines).toHaveLength(1);

    await h.commit(2, "嗯嗯");
    h.pipeline.onReopen(2);
    expect(h.last(2).status).toBe("ignored");
    expect(h.deps.retract).toHaveBeenCalledTimes(1);
  });

  it("a turn reopened while its answer is still being shown stays merged and the answer is withdrawn", async () => {
    const h = harness({ verdicts: { "为什么选 Redis？": {} } });
    let shown: (result: AnswerResult) => void = () => {};
    h.deps.answer.mockImplementationOnce(() => new Promise<AnswerResult>((resolve) => (shown = resolve)) as unknown as AnswerResult);
    const done = h.commit(1, "为什么选 Redis？");
    await h.flush();
    expect(h.deps.answer).toHaveBeenCalledTimes(1);
    h.pipeline.onReopen(1);
    shown("sent");
    await done;
    expect(h.last(1).status).toBe("merged");
    expect(h.deps.retract).toHaveBeenCalledTimes(1);
    expect(h.lines).toEqual([expect.objectContaining({ turnId: 1, outcome: "merged" })]);
  });
});

describe("after a reset", () => {
  it("a verdict that settles late starts no answer; the turn is left pending and written once", async () => {
    const h = harness();
    h.pipeline.onSpeculate({ turnId: 1, text: "什么是 CAP 定理？" });
    const done = h.commit(1, "什么是 CAP 定理？", { speculatedText: "什么是 CAP 定理？" });
    h.pipeline.reset(); // listening stopped: the pending classification is cancelled -> fallback
    await done;
    expect(h.deps.answer).not.toHaveBeenCalled();
    expect(h.deps.cancelSpeculation).toHaveBeenCalledWith("gen-1");
    expect(h.last(1)).toMatchObject({ status: "pending", metrics: { classifier: "fallback", outcome: "not-asked" } });
    expect(h.lines).toEqual([expect.objectContaining({ turnId: 1, outcome: "not-asked" })]);
  });

  it("a new run's first question does not see the old run's recent questions", async () => {
    const h = harness({ verdicts: { "什么是幂等？": {}, "讲讲缓存？": {} } });
    await h.commit(1, "什么是幂等？");
    h.pipeline.reset();
    await h.commit(2, "讲讲缓存？");
    expect(h.deps.classify.mock.calls[1][1]).toEqual([]);
  });
});

describe("speculation", () => {
  it("reveals the live speculation when the committed text is the speculated one", async () => {
    const h = harness({ verdicts: { "为什么选 Redis？": {} } });
    h.pipeline.onSpeculate({ turnId: 1, text: "为什么选 Redis？" });
    await h.commit(1, "为什么选 Redis？", { speculatedText: "为什么选 Redis？" });
    expect(h.answers[0].speculationId).toBe("gen-1");
    expect(h.last(1).metrics).toMatchObject({ speculations: 1, speculationUsed: true });
  });

  it("cancels a speculation that does not match the commit", async () => {
    const h = harness({ verdicts: { "为什么选 Redis？": {}, "为什么选 Redis？还有 Kafka 吗": {} } });
    h.pipeline.onSpeculate({ turnId: 1, text: "为什么选 Redis？" });
    await h.commit(1, "为什么选 Redis？还有 Kafka 吗", { speculatedText: "为什么选 Redis？" });
    expect(h.deps.cancelSpeculation).toHaveBeenCalledWith("gen-1");
    expect(h.answers[0].speculationId).toBeNull();
  });

  it("restarts for a rewritten question that differs, and drops the generation for a non-question", async () => {
    const h = harness();
    h.pipeline.onSpeculate({ turnId: 1, text: "what is cap" });
    h.pending.get("what is cap")!.resolve({ isQuestion: true, type: "technical", question: "What is the CAP theorem?", source: "llm" });
    await h.flush();
    expect(h.deps.cancelSpeculation).toHaveBeenCalledWith("gen-1");
    expect(h.deps.speculate).toHaveBeenLastCalledWith("What is the CAP theorem?", expect.anything(), 1);

    h.pipeline.onSpeculate({ turnId: 1, text: "so we are done" });
    h.pending.get("so we are done")!.resolve({ isQuestion: false, type: "chitchat", question: "so we are done", source: "llm" });
    await h.flush();
    expect(h.deps.cancelSpeculation).toHaveBeenCalledWith("gen-3");
    expect(h.deps.speculate).toHaveBeenCalledTimes(3);
  });

  it("shares one classification between preparing, speculating and committing a text", async () => {
    const h = harness({ verdicts: { "为什么？": {} } });
    h.pipeline.onPrepare(1, "为什么？");
    h.pipeline.onSpeculate({ turnId: 1, text: "为什么？" });
    await h.commit(1, "为什么？", { speculatedText: "为什么？" });
    expect(h.deps.classify).toHaveBeenCalledTimes(1);
    h.pipeline.onPrepare(1, "好"); // rejected by the pre-filter: no request
    expect(h.deps.classify).toHaveBeenCalledTimes(1);
  });
});
