import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { QuotaExhaustedError } from "../services/cloud";
import type { Conversation } from "../history";
import { setUiLanguage } from "../base/i18n";
import { segmentDurationMs } from "../services/stt";
import { MOCK_AUDIO_EVENTS } from "./controller";
import { fallbackQuestions } from "./fallbackQuestions";
import { config, deferred, flush, library, makeHarness, questionsReply, selfSegment, type HarnessOptions } from "./fakeMock.testutil";
import { answerTurnsOf, mockView } from "./useMockInterview";

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-12-31T10:00:00Z") });
  setUiLanguage("en");
});
afterEach(() => {
  vi.useRealTimers();
});

const QUESTIONS = ["Tell me about your database indexing work.", "How do you review code?", "Why do you want this role?"];

type Harness = ReturnType<typeof makeHarness>;

async function started(options: HarnessOptions = {}, cfg = config()): Promise<Harness> {
  const h = makeHarness({ generation: [questionsReply(QUESTIONS)], ...options });
  void h.controller.start(cfg);
  await flush();
  return h;
}

/** Ends the reading in progress after `ms` of speech. */
async function endReading(h: Harness, ms = 2000): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms);
  h.speech!.end();
  await flush();
}

/** Finishes and lets the wait for the last segment pass. */
async function finishRun(h: Harness): Promise<void> {
  void h.controller.finish();
  await vi.advanceTimersByTimeAsync(150);
}

const listeners = (h: Harness) => MOCK_AUDIO_EVENTS.map((e) => h.native.listenerCount(e));
const record = (h: Harness): Conversation => h.onComplete.mock.calls[0][0];

describe("start", () => {
  it("subscribes the three events, then captures the microphone only, then reads question 1", async () => {
    const h = await started();
    expect(h.native.log).toEqual([...MOCK_AUDIO_EVENTS.map((e) => "listen:" + e), "start_capture"]);
    expect(h.native.callsTo("start_capture")[0].args).toEqual({ options: { remote: false, self: true } });
    expect(h.state()).toMatchObject({ phase: "speaking", questions: QUESTIONS, index: 0, asked: [], usedFallback: false });
    expect(h.speech!.spoken.map((u) => u.text)).toEqual([QUESTIONS[0]]);

    const askedAt = Date.now();
    await endReading(h, 2500);
    expect(h.state().phase).toBe("answering");
    expect(h.state().asked).toEqual([{ question: QUESTIONS[0], askedAt, answerFrom: askedAt + 2500 }]);
  });

  it("is refused while a run is active", async () => {
    const h = await started();
    await h.controller.start(config());
    expect(h.chat.generationRequests()).toHaveLength(1);
    expect(h.native.callsTo("start_capture")).toHaveLength(1);
  });

  it("uses the built-in set without a chat key, and reference answers fail at once", async () => {
    const h = await started({ keys: { groq: "key-groq" } }, config({ language: "zh", focus: "technical", reference: true }));
    expect(h.chat.requests).toHaveLength(0);
    expect(h.state()).toMatchObject({ usedFallback: true, questions: fallbackQuestions("zh", "technical", 3) });
    expect(mockView(h.state(), h.controller).reference).toEqual({ status: "error", text: "", hits: [] });
  });

  it("falls back after two unusable replies", async () => {
    const h = await started({ generation: ["{}", questionsReply(["Hi?"])] });
    expect(h.chat.generationRequests()).toHaveLength(2);
    expect(h.state()).toMatchObject({ usedFallback: true, phase: "speaking", questions: fallbackQuestions("en", "mixed", 3) });
  });

  it.each([
    { name: "already capturing", failure: "已经在采集中", shown: "Already capturing" },
    { name: "no microphone", failure: "找不到麦克风", shown: "No microphone found" },
  ])("a capture failure ($name) ends in idle with the translated message and saves nothing", async ({ failure, shown }) => {
    const h = makeHarness({ generation: [questionsReply(QUESTIONS), questionsReply(QUESTIONS)] });
    h.native.handle("start_capture", () => {
      throw failure;
    });
    await h.controller.start(config());
    expect(h.state()).toMatchObject({ phase: "idle", error: shown });
    expect(listeners(h)).toEqual([0, 0, 0]);
    expect(h.speech!.spoken).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(30_000);
    expect(h.onComplete).not.toHaveBeenCalled();

    // The run is over, so a new start is taken.
    h.native.handle("start_capture", () => null);
    void h.controller.start(config());
    await flush();
    expect(h.state()).toMatchObject({ phase: "speaking", error: null });
  });

  it("without speaking goes straight to answering with an empty reading window", async () => {
    const h = await started({}, config({ speak: false }));
    expect(h.speech!.spoken).toHaveLength(0);
    expect(h.state().phase).toBe("answering");
    const [q] = h.state().asked;
    expect(q.answerFrom).toBe(q.askedAt);
  });
});

describe("answers", () => {
  it("drops a segment that begins 1 ms before the reading ended and transcribes one at answerFrom", async () => {
    const h = await started();
    await endReading(h);
    const { answerFrom } = h.state().asked[0];
    h.transcribe.mockResolvedValue("I added a composite index.");
    h.native.emit("audio:segment", selfSegment(answerFrom - 1));
    h.native.emit("audio:segment", selfSegment(answerFrom, { source: "remote" }));
    h.native.emit("audio:segment", selfSegment(answerFrom));
    await flush();

    expect(h.transcribe).toHaveBeenCalledTimes(1);
    expect(h.transcribe.mock.calls[0][1]).toMatchObject({ provider: "groq", apiKey: "key-groq", language: "en", strict: true });
    expect(h.transcribe.mock.calls[0][1].signal).toBeInstanceOf(AbortSignal);
    const entry = { source: "self", tsStart: answerFrom, tsEnd: answerFrom + 1000, text: "I added a composite index." };
    expect(h.state().transcript).toEqual([entry]);
    expect(mockView(h.state(), h.controller).answerTurns).toEqual([entry]);
  });

  it("drops segments while the next question is read, and blank texts", async () => {
    const h = await started();
    await endReading(h);
    h.controller.next();
    expect(h.state().phase).toBe("speaking");
    h.native.emit("audio:segment", selfSegment(Date.now()));
    await flush();
    expect(h.transcribe).not.toHaveBeenCalled();

    await endReading(h);
    h.transcribe.mockResolvedValue("  ");
    h.native.emit("audio:segment", selfSegment(Date.now()));
    await flush();
    expect(h.transcribe).toHaveBeenCalledTimes(1);
    expect(h.state().transcript).toEqual([]);
  });

  it("without a transcription key drops segments silently and the run still saves", async () => {
    const h = await started({ keys: { deepseek: "key-deepseek" } });
    await endReading(h);
    h.native.emit("audio:segment", selfSegment(Date.now()));
    await finishRun(h);
    expect(h.transcribe).not.toHaveBeenCalled();
    expect(h.state().error).toBeNull();
    expect(record(h).messages).toEqual([{ id: expect.any(String), role: "user", content: QUESTIONS[0] }]);
    expect(record(h).transcript!.filter((e) => e.source === "self")).toEqual([]);
  });

  it("spends the cloud balance by the segment's duration", async () => {
    const h = await started({ inputs: { whisperProvider: "zorv" }, keys: { zorv: "token", deepseek: "k" } });
    await endReading(h);
    h.transcribe.mockResolvedValue("Yes.");
    const wav = "UklGRiQAAABXQVZFZm10IBAAAAABAAEAgD4AAAB9AAACABAAZGF0YQAAAAA=";
    h.native.emit("audio:segment", selfSegment(Date.now(), { wavB64: wav }));
    await flush();
    expect(h.deps.spendBalance).toHaveBeenCalledWith(segmentDurationMs(wav));
  });

  it.each([
    {
      name: "exhausted cloud time shows its message and the run goes on",
      error: new QuotaExhaustedError(),
      shown: "Zorv Cloud time is used up; further answers can’t be transcribed",
      exhausted: 1,
      warned: 0,
    },
    { name: "another failure is only logged", error: new Error("HTTP 500"), shown: null, exhausted: 0, warned: 1 },
  ])("$name", async ({ error, shown, exhausted, warned }) => {
    const h = await started();
    await endReading(h);
    h.transcribe.mockRejectedValue(error);
    h.native.emit("audio:segment", selfSegment(Date.now()));
    await flush();
    expect(h.state()).toMatchObject({ error: shown, phase: "answering" });
    expect(h.deps.markBalanceExhausted).toHaveBeenCalledTimes(exhausted);
    expect(vi.mocked(h.deps.log.warn).mock.calls.filter(([m]) => m === "Mock answer transcription failed")).toHaveLength(warned);
    h.controller.next();
    expect(h.state().phase).toBe("speaking");
  });

  it("shows audio errors translated without ending the run, and takes levels of the microphone only", async () => {
    const h = await started();
    h.native.emit("audio:error", { source: "self", message: "音频流错误：device lost" });
    h.native.emit("audio:level", { source: "remote", rms: 0.9 });
    h.native.emit("audio:level", { source: "self", rms: 0.04 });
    expect(h.state()).toMatchObject({ error: "Audio stream error: device lost", level: 0.04, phase: "speaking" });
  });

  it("lists as answer turns only what began from 1500 ms before the answer window, while answering", () => {
    const asked = [{ question: "Q", askedAt: 1000, answerFrom: 10_000 }];
    const at = (tsStart: number) => ({ source: "self" as const, tsStart, tsEnd: tsStart + 10, text: String(tsStart) });
    const transcript = [at(8499), at(8500), at(12_000)];
    expect(answerTurnsOf({ phase: "answering", asked, transcript })).toEqual([at(8500), at(12_000)]);
    expect(answerTurnsOf({ phase: "saving", asked, transcript })).toEqual([]);
  });
});

describe("moving on", () => {
  it("asks each question in turn, ignores next while reading, and saves after the last", async () => {
    const h = await started();
    const firstAskedAt = Date.now();
    await endReading(h);
    h.controller.next();
    h.controller.next();
    expect(h.state()).toMatchObject({ phase: "speaking", index: 1 });
    expect(h.speech!.spoken.map((u) => u.text)).toEqual(QUESTIONS.slice(0, 2));
    await endReading(h);
    h.controller.next();
    await endReading(h);
    expect(h.state().asked.map((q) => q.question)).toEqual(QUESTIONS);

    h.controller.next();
    h.controller.next();
    void h.controller.finish();
    expect(h.state().phase).toBe("saving");
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(10_000);
    await vi.advanceTimersByTimeAsync(150);
    expect(h.state()).toMatchObject({ phase: "idle", level: 0 });
    expect(listeners(h)).toEqual([0, 0, 0]);
    expect(h.onComplete).toHaveBeenCalledTimes(1);
    expect(record(h)).toMatchObject({ id: `mock-${firstAskedAt}`, kind: "mock", mode: "interview", createdAt: firstAskedAt });
    expect(record(h).questionLog!.map((q) => q.question)).toEqual(QUESTIONS);
  });

  it("a finish while a question is read keeps the saving phase and the question", async () => {
    const h = await started();
    await endReading(h);
    h.controller.next();
    void h.controller.finish();
    await flush();
    expect(h.speech!.speaking).toBe(false);
    expect(h.state().phase).toBe("saving");
    await vi.advanceTimersByTimeAsync(150);
    expect(record(h).questionLog!.map((q) => q.question)).toEqual(QUESTIONS.slice(0, 2));
  });

  it("skipping the reading opens the answer window at once", async () => {
    const h = await started();
    await vi.advanceTimersByTimeAsync(700);
    h.controller.skipSpeaking();
    await flush();
    expect(h.speech!.speaking).toBe(false);
    expect(h.state().phase).toBe("answering");
    expect(h.state().asked[0].answerFrom - h.state().asked[0].askedAt).toBe(700);
  });

  it("repeat reads the last question again, dropping answers that begin meanwhile", async () => {
    const h = await started();
    await endReading(h);
    h.transcribe.mockResolvedValue("answer");
    void h.controller.repeat();
    void h.controller.repeat();
    expect(h.speech!.spoken.map((u) => u.text)).toEqual([QUESTIONS[0], QUESTIONS[0]]);
    expect(h.state().phase).toBe("answering");
    h.native.emit("audio:segment", selfSegment(Date.now()));
    await endReading(h, 1000);
    h.native.emit("audio:segment", selfSegment(Date.now()));
    await flush();
    expect(h.transcribe).toHaveBeenCalledTimes(1);
    expect(h.state().phase).toBe("answering");
  });

  it("finishing early after one question without answers saves that one question", async () => {
    const h = await started();
    await endReading(h);
    void h.controller.finish();
    await vi.advanceTimersByTimeAsync(150);
    expect(record(h).messages.map((m) => m.content)).toEqual([QUESTIONS[0]]);
    expect(record(h).transcript).toEqual([expect.objectContaining({ source: "remote", text: QUESTIONS[0] })]);
  });

  it("a stop_capture failure at finish is logged and the record still built", async () => {
    const h = await started();
    await endReading(h);
    h.native.handle("stop_capture", () => {
      throw "无法开始采集：x";
    });
    await finishRun(h);
    expect(h.deps.log.error).toHaveBeenCalledWith("Failed to stop capture", "无法开始采集：x");
    expect(h.onComplete).toHaveBeenCalledTimes(1);
  });

  it("waits for pending transcriptions, including one of a segment that arrives after the stop", async () => {
    const h = await started();
    await endReading(h);
    const late = deferred<string>();
    h.transcribe.mockReturnValue(late.promise);
    void h.controller.finish();
    await vi.advanceTimersByTimeAsync(100);
    h.native.emit("audio:segment", selfSegment(Date.now() - 50));
    await vi.advanceTimersByTimeAsync(5000);
    expect(h.onComplete).not.toHaveBeenCalled();
    late.resolve("my late answer");
    await flush();
    expect(record(h).transcript!.map((e) => e.text)).toEqual([QUESTIONS[0], "my late answer"]);
  });

  it("stops waiting after 20000 ms and leaves what is still running out", async () => {
    const h = await started();
    await endReading(h);
    const late = deferred<string>();
    h.transcribe.mockReturnValue(late.promise);
    h.native.emit("audio:segment", selfSegment(Date.now()));
    void h.controller.finish();
    await vi.advanceTimersByTimeAsync(150 + 19_999);
    expect(h.onComplete).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(h.onComplete).toHaveBeenCalledTimes(1);
    late.resolve("too late");
    await flush();
    expect(record(h).transcript!.map((e) => e.text)).toEqual([QUESTIONS[0]]);
  });
});

describe("quitting", () => {
  it("cancel during a run aborts its requests, stops capture and saves nothing", async () => {
    const h = await started();
    await endReading(h);
    h.transcribe.mockReturnValue(new Promise(() => {}));
    h.native.emit("audio:segment", selfSegment(Date.now()));
    await flush();
    h.controller.cancel();
    expect(h.state()).toMatchObject({ phase: "idle" });
    expect(h.transcribe.mock.calls[0][1].signal!.aborted).toBe(true);
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    expect(listeners(h)).toEqual([0, 0, 0]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(h.onComplete).not.toHaveBeenCalled();
  });

  it("cancel while preparing stops generation before any capture", async () => {
    const h = makeHarness({
      generation: [
        (request) =>
          (async function* () {
            await new Promise((_, reject) =>
              request.signal!.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError"))),
            );
            yield "";
          })(),
      ],
    });
    void h.controller.start(config());
    await flush();
    expect(h.state().phase).toBe("preparing");
    h.controller.cancel();
    await flush();
    expect(h.state().phase).toBe("idle");
    expect(h.native.log).toEqual(["stop_capture"]);
    expect(h.deps.log.warn).not.toHaveBeenCalled();
  });

  it("disposing during a run ends it like a quit, reading included", async () => {
    const h = await started();
    h.controller.dispose();
    await flush();
    expect(h.speech!.speaking).toBe(false);
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    expect(listeners(h)).toEqual([0, 0, 0]);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(h.onComplete).not.toHaveBeenCalled();
  });
});

describe("reference answers", () => {
  const libs = [library("lib", "My answers", [[QUESTIONS[0], "I indexed the orders table by customer and date."]])];

  it("streams each like a live answer, with earlier references as history, and keeps partial text on failure", async () => {
    const h = await started(
      {
        inputs: { profile: { resume: "", jobDescription: "", projectNotes: "", knowledgeBaseIds: ["lib"] } },
        libraries: libs,
        reference: (question) =>
          question === QUESTIONS[2]
            ? () =>
                (async function* () {
                  yield "Half an ans";
                  throw new Error("network down");
                })()
            : `Reference for ${question}`,
      },
      config({ reference: true }),
    );
    await endReading(h);
    expect(h.state().references[0]).toEqual({
      status: "done",
      text: `Reference for ${QUESTIONS[0]}`,
      hits: [{ question: QUESTIONS[0], baseName: "My answers", score: expect.any(Number), prepared: true }],
    });
    const firstRequest = h.chat.requests.find((r) => !r.json)!;
    expect(firstRequest).toMatchObject({ provider: "deepseek", model: "deepseek-chat", apiKey: "key-deepseek", maxTokens: 800 });
    expect(firstRequest.temperature).toEqual(expect.any(Number));

    h.controller.next();
    await endReading(h);
    const second = h.chat.requests.filter((r) => !r.json)[1];
    expect(second.messages.slice(1, 3)).toEqual([
      { role: "user", content: expect.stringContaining(QUESTIONS[0]) },
      { role: "assistant", content: `Reference for ${QUESTIONS[0]}` },
    ]);

    h.controller.next();
    await endReading(h);
    expect(h.state().references[2]).toMatchObject({ status: "error", text: "Half an ans" });
    expect(h.deps.log.warn).toHaveBeenCalledWith("Mock reference answer failed", { error: "network down" });
    expect(mockView(h.state(), h.controller).reference).toBe(h.state().references[2]);

    await finishRun(h);
    expect(record(h).messages.map((m) => m.role + ":" + m.content)).toEqual([
      `user:${QUESTIONS[0]}`,
      `assistant:Reference for ${QUESTIONS[0]}`,
      `user:${QUESTIONS[1]}`,
      `assistant:Reference for ${QUESTIONS[1]}`,
      `user:${QUESTIONS[2]}`,
      "assistant:Half an ans",
    ]);
  });

  it("is not requested when the option is off", async () => {
    const h = await started();
    await endReading(h);
    expect(h.chat.requests.filter((r) => !r.json)).toHaveLength(0);
    expect(h.state().references).toEqual({});
  });
});
