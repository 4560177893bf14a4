import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { QuotaExhaustedError } from "../services/cloud";
import { setUiLanguage } from "../base/i18n";
import { AUDIO_EVENTS, upsertByTurn } from "./controller";
import { deferred, flush, makeHarness, segment } from "./fakeLive.testutil";

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-12-31T10:00:00Z") });
  setUiLanguage("en");
});
afterEach(() => {
  vi.useRealTimers();
});

const listenersOf = (h: ReturnType<typeof makeHarness>) => AUDIO_EVENTS.map((e) => h.native.listenerCount(e));

async function started(overrides: Parameters<typeof makeHarness>[0] = {}) {
  const h = makeHarness(overrides);
  await h.controller.startListening();
  expect(h.state().isListening).toBe(true);
  return h;
}

describe("start", () => {
  it.each([
    { recordSelf: true, options: { remote: true, self: true }, recordingSelf: true },
    { recordSelf: false, options: { remote: true }, recordingSelf: false },
  ])("subscribes to the five events before start_capture; recordSelf $recordSelf", async ({ recordSelf, options, recordingSelf }) => {
    const h = makeHarness({ recordSelf });
    h.native.handle("start_capture", () => ({ devices: ["remote: Speakers (48000Hz, 2ch)", "self: Mic (48000Hz, 1ch)"] }));
    await h.controller.startListening();

    expect(h.native.log).toEqual([...AUDIO_EVENTS.map((e) => "listen:" + e), "start_capture"]);
    expect(h.native.callsTo("start_capture")[0].args).toEqual({ options });
    expect(h.state()).toMatchObject({
      isListening: true,
      recordingSelf,
      deviceInfo: "remote: Speakers (48000Hz, 2ch)；self: Mic (48000Hz, 1ch)",
    });
  });

  it("reads recordSelf once per start: self segments of a run started without it are dropped", async () => {
    const h = await started({ recordSelf: false });
    h.controller.setInputs({ ...h.inputs, recordSelf: true });
    h.native.emit("audio:segment", segment("self"));
    await flush();
    expect(h.transcribe).not.toHaveBeenCalled();
  });

  it("a second start while the first is still opening capture is ignored", async () => {
    const h = makeHarness();
    const opening = deferred<unknown>();
    h.native.handle("start_capture", () => opening.promise);
    const first = h.controller.startListening();
    await flush();
    const second = h.controller.startListening();
    await flush();
    opening.resolve({ devices: [] });
    await Promise.all([first, second]);

    expect(h.native.callsTo("start_capture")).toHaveLength(1);
    expect(listenersOf(h)).toEqual([1, 1, 1, 1, 1]);
    expect(h.state().isListening).toBe(true);
  });

  it("a second start while listening changes nothing", async () => {
    const h = await started();
    await h.controller.startListening();
    expect(h.native.callsTo("start_capture")).toHaveLength(1);
    expect(listenersOf(h)).toEqual([1, 1, 1, 1, 1]);
  });

  it.each([
    { what: "start_capture fails", failListen: null, message: "No audio output device found" },
    { what: "a subscription fails", failListen: "audio:level", message: "cannot listen to audio:level" },
  ])("$what: the translated error shows and every subscription is undone", async ({ failListen, message }) => {
    const h = makeHarness();
    h.native.handle("start_capture", () => Promise.reject("找不到音频输出设备"));
    if (failListen) h.native.failListen.add(failListen);
    await h.controller.startListening();

    expect(h.state()).toMatchObject({ isListening: false, error: message });
    expect(listenersOf(h)).toEqual([0, 0, 0, 0, 0]);
    expect(h.native.callsTo("start_capture")).toHaveLength(failListen ? 0 : 1);
    expect(h.native.callsTo("stop_capture")).toHaveLength(0);
  });

  it("a stop while capture is opening closes the capture that opens afterwards", async () => {
    const h = makeHarness();
    const opening = deferred<unknown>();
    h.native.handle("start_capture", () => opening.promise);
    const start = h.controller.startListening();
    await flush();
    await h.controller.stopListening();
    opening.resolve({ devices: [] });
    await start;
    expect(h.native.log.filter((c) => !c.includes("listen:"))).toEqual(["start_capture", "stop_capture", "stop_capture"]);
    expect(h.state().isListening).toBe(false);
  });
});

describe("segments, turns and questions", () => {
  async function askQuestion(autoAsk: boolean) {
    const h = await started({ autoAsk });
    h.transcribe.mockResolvedValueOnce("What is your greatest strength?");
    const t = Date.now();
    h.native.emit("audio:speech_start", { source: "remote", ts: t });
    h.native.emit("audio:segment", segment("remote", { tsStart: t - 200, tsEnd: t + 1800 }));
    vi.setSystemTime(t + 2100);
    h.native.emit("audio:speech_pause", { source: "remote", ts: t + 2100 });
    await flush();
    // Ends in "?": commits 500 ms after the silence began (pause time stamp less 300 ms).
    await vi.advanceTimersByTimeAsync(300);
    return h;
  }

  it.each([
    { autoAsk: true, status: "answered" },
    { autoAsk: false, status: "pending" },
  ])("a remote question is transcribed, committed and judged; autoAsk $autoAsk", async ({ autoAsk, status }) => {
    const h = await askQuestion(autoAsk);
    const s = h.state();
    expect(h.transcribe.mock.calls[0][1]).toMatchObject({ provider: "groq", apiKey: "key-groq", language: "zh" });
    expect(h.transcribe.mock.calls[0][1].strict).toBeFalsy();
    expect(s.transcript).toMatchObject([{ source: "remote", text: "What is your greatest strength?" }]);
    expect(h.deps.classifyUtterance).toHaveBeenCalledWith(
      "What is your greatest strength?",
      expect.objectContaining({ timeoutMs: 2500, scenario: "interview", provider: "groq", apiKey: "key-groq" }),
    );
    expect(s.questions).toMatchObject([{ turnId: 1, status, question: "What is your greatest strength?", commitReason: "silence" }]);
    expect(s.questionLog).toMatchObject([{ turnId: 1, ignored: false, text: "What is your greatest strength?" }]);
    expect(h.inputs.answer).toHaveBeenCalledTimes(autoAsk ? 1 : 0);
    // A pending question is written at once; an answered one when listening stops at the latest.
    if (autoAsk) await h.controller.stopListening();
    expect(h.deps.writeTurnMetrics).toHaveBeenCalledWith(
      expect.objectContaining({ turnId: 1, outcome: autoAsk ? "answered" : "not-asked" }),
    );
  });

  it("self segments are transcribed strictly in the streak's language and never reach the detector", async () => {
    const h = await started({ recordSelf: true, language: "zh" });
    h.controller.restoreSession({
      transcript: [
        ...["Tell me about your last project please", "How did you scale the service exactly", "Why did you pick Kafka over RabbitMQ"].map(
          (text, i) => ({ source: "remote" as const, tsStart: i, tsEnd: i, text }),
        ),
        { source: "self", tsStart: 9, tsEnd: 9, text: "我们用了分布式锁和熔断机制" },
      ],
    });
    h.transcribe.mockResolvedValueOnce("I led the migration");
    h.native.emit("audio:segment", segment("self"));
    await flush();
    expect(h.transcribe.mock.calls[0][1]).toMatchObject({ language: "en", strict: true });
    expect(h.state().transcript.at(-1)).toMatchObject({ source: "self", text: "I led the migration" });
    expect(h.state().turn.state).toBe("idle");
  });

  it("a failed transcription shows its error, counts as empty and is cleared by the next success", async () => {
    const h = await started();
    h.transcribe.mockRejectedValueOnce(new Error("Transcription failed (500): boom"));
    h.transcribe.mockResolvedValueOnce("How would you shard it");
    h.native.emit("audio:speech_start", { source: "remote", ts: Date.now() });
    h.native.emit("audio:segment", segment("remote"));
    await flush();
    expect(h.state().error).toBe("Transcription failed (500): boom");
    expect(h.state().turn.pending).toBe(0);
    h.native.emit("audio:segment", segment("remote"));
    await flush();
    expect(h.state().error).toBeNull();
    expect(h.state().turn.text).toBe("How would you shard it");
  });

  it.each([
    {
      restoring: false,
      error: "No transcription service is available yet: sign in to Zorv Cloud, or add a Groq key (free) under Settings → AI services",
    },
    { restoring: true, error: "Still restoring your Zorv Cloud sign-in. Check your connection and try again shortly" },
  ])("without a key the segment fails with the sign-in text; restoring $restoring", async ({ restoring, error }) => {
    const h = await started({ whisperProvider: "openai" });
    vi.mocked(h.deps.isRestoringSession).mockReturnValue(restoring);
    h.native.emit("audio:segment", segment("remote"));
    await flush();
    expect(h.transcribe).not.toHaveBeenCalled();
    expect(h.state().error).toBe(error);
  });

  it("cloud transcription spends the segment's duration from the balance", async () => {
    const h = await started({ whisperProvider: "zorv" });
    h.transcribe.mockResolvedValueOnce("hello there");
    // 64,060 base64 characters ending in "==" are a 1500 ms segment.
    h.native.emit("audio:segment", segment("remote", { wavB64: "A".repeat(64058) + "==" }));
    await flush();
    expect(h.deps.spendBalance).toHaveBeenCalledWith(1500);
  });

  it("the question list keeps the last 50 records", async () => {
    const h = await started();
    for (let i = 0; i < 51; i++) {
      h.transcribe.mockResolvedValueOnce(`Question number ${i}, how would you design it?`);
      h.native.emit("audio:segment", segment("remote"));
      await flush();
      expect(h.controller.commitNow()).toBe(true);
      await flush();
    }
    const { questions } = h.state();
    expect(questions).toHaveLength(50);
    expect(questions[0].turnId).toBe(2);
    expect(h.state().questionLog).toHaveLength(51);
  });
});

describe("upsertByTurn", () => {
  const items = (...ids: number[]) => ids.map((turnId) => ({ turnId, v: 0 }));
  it.each([
    { name: "replaces in place", list: items(1, 2, 3), item: { turnId: 2, v: 1 }, limit: 5, ids: [1, 2, 3], v: [0, 1, 0] },
    { name: "appends a new turn", list: items(1, 2), item: { turnId: 3, v: 1 }, limit: 5, ids: [1, 2, 3], v: [0, 0, 1] },
    { name: "cuts to the limit", list: items(1, 2, 3), item: { turnId: 4, v: 1 }, limit: 3, ids: [2, 3, 4], v: [0, 0, 1] },
    {
      name: "an old turn that fell off comes back at the end",
      list: items(2, 3, 4),
      item: { turnId: 1, v: 1 },
      limit: 3,
      ids: [3, 4, 1],
      v: [0, 0, 1],
    },
  ])("$name", ({ list, item, limit, ids, v }) => {
    const next = upsertByTurn(list, item, limit);
    expect(next.map((x) => x.turnId)).toEqual(ids);
    expect(next.map((x) => x.v)).toEqual(v);
  });
});

describe("epoch", () => {
  it("a transcription that finishes after stop changes nothing, even after a new start", async () => {
    const h = await started();
    const late = deferred<string>();
    h.transcribe.mockReturnValueOnce(late.promise);
    h.native.emit("audio:segment", segment("remote"));
    await flush();
    const signal = h.transcribe.mock.calls[0][1].signal!;
    await h.controller.stopListening();
    expect(signal.aborted).toBe(true);
    await h.controller.startListening();
    late.resolve("What is CAP theorem?");
    await flush();
    expect(h.state().transcript).toEqual([]);
    expect(h.state().turn).toMatchObject({ state: "idle", text: "" });
  });

  it("a late failure after stop shows no error", async () => {
    const h = await started();
    const late = deferred<string>();
    h.transcribe.mockReturnValueOnce(late.promise);
    h.native.emit("audio:segment", segment("remote"));
    await flush();
    await h.controller.stopListening();
    late.reject(new QuotaExhaustedError());
    await flush();
    expect(h.state()).toMatchObject({ error: null, quotaExhausted: false });
    expect(h.deps.markBalanceExhausted).not.toHaveBeenCalled();
  });
});

describe("device watch", () => {
  it.each([
    { answer: true, reconnects: true },
    { answer: false, reconnects: false },
    { answer: "true", reconnects: false },
    { answer: 1, reconnects: false },
  ])("capture_device_changed answering $answer reconnects: $reconnects", async ({ answer, reconnects }) => {
    const h = await started();
    h.native.handle("capture_device_changed", () => answer);
    await vi.advanceTimersByTimeAsync(2999);
    expect(h.native.callsTo("capture_device_changed")).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.native.callsTo("capture_device_changed")).toHaveLength(1);
    expect(h.state().reconnecting).toBe(reconnects);
    await vi.advanceTimersByTimeAsync(500);
    expect(h.native.callsTo("start_capture")).toHaveLength(reconnects ? 2 : 1);
    expect(h.state().reconnecting).toBe(false);
  });

  it("a failed query changes nothing; ticks stop with the run and skip while reconnecting", async () => {
    const h = await started();
    h.native.handle("capture_device_changed", () => Promise.reject("boom"));
    await vi.advanceTimersByTimeAsync(6000);
    expect(h.native.callsTo("capture_device_changed")).toHaveLength(2);
    expect(h.deps.log.debug).toHaveBeenCalledWith("Device check failed", { error: "boom" });
    expect(h.state()).toMatchObject({ isListening: true, reconnecting: false, error: null });

    // While a reconnect waits, the watch is quiet.
    h.native.handle("capture_device_changed", () => true);
    h.native.handle("start_capture", () => Promise.reject("无法开始采集：x"));
    await vi.advanceTimersByTimeAsync(3000);
    const during = h.native.callsTo("capture_device_changed").length;
    await vi.advanceTimersByTimeAsync(6000);
    expect(h.native.callsTo("capture_device_changed").length).toBe(during);

    await h.controller.stopListening();
    const after = h.native.calls.length;
    await vi.advanceTimersByTimeAsync(30_000);
    expect(h.native.calls.length).toBe(after);
  });
});

describe("reconnect", () => {
  const reconnectCommands = (h: ReturnType<typeof makeHarness>, from: number) =>
    h.native.calls.slice(from).map((c) => (c.cmd === "start_capture" ? `start ${JSON.stringify(c.args.options)}` : c.cmd));

  it("waits 500, 1500, 3000 and 5000 ms, tries self then remote only, then gives up with the last error", async () => {
    const h = await started({ recordSelf: true });
    const from = h.native.calls.length;
    const startTimes: number[] = [];
    const t0 = Date.now();
    h.native.handle("start_capture", () => {
      startTimes.push(Date.now() - t0);
      return Promise.reject("无法开始采集：device busy");
    });
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：stream lost" });
    expect(h.state()).toMatchObject({ reconnecting: true, error: "Audio stream error: stream lost" });

    await vi.advanceTimersByTimeAsync(10_000);
    expect(startTimes).toEqual([500, 500, 2000, 2000, 5000, 5000, 10_000, 10_000]);
    const cycle = ["stop_capture", 'start {"remote":true,"self":true}', "stop_capture", 'start {"remote":true}'];
    expect(reconnectCommands(h, from)).toEqual([...cycle, ...cycle, ...cycle, ...cycle, "stop_capture"]);
    expect(h.state()).toMatchObject({
      isListening: false,
      reconnecting: false,
      error:
        'Audio was interrupted and couldn’t be restored, so listening stopped (Couldn’t start capturing: device busy). Check your audio device, then click "Start listening".',
    });
    expect(listenersOf(h)).toEqual([0, 0, 0, 0, 0]);
  });

  it("falling back to remote only shows recordingSelf false, and later reconnects try remote only", async () => {
    const h = await started({ recordSelf: true });
    h.native.handle("start_capture", ({ options }) =>
      (options as { self?: boolean }).self ? Promise.reject("找不到麦克风") : { devices: ["remote: Headphones (44100Hz, 2ch)"] },
    );
    h.native.emit("audio:error", { source: "self", message: "音频流错误：gone" });
    await vi.advanceTimersByTimeAsync(500);
    expect(h.state()).toMatchObject({
      recordingSelf: false,
      reconnecting: false,
      error: null,
      deviceInfo: "remote: Headphones (44100Hz, 2ch)",
    });

    const from = h.native.calls.length;
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：again" });
    await vi.advanceTimersByTimeAsync(500);
    expect(reconnectCommands(h, from)).toEqual(["stop_capture", 'start {"remote":true}']);
  });

  it("an audio error that is not a stream error only shows; errors during a reconnect are ignored", async () => {
    const h = await started();
    h.native.emit("audio:error", { source: "remote", message: "WAV write error: disk" });
    expect(h.state()).toMatchObject({ error: "WAV write error: disk", reconnecting: false });
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：one" });
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：two" });
    expect(h.state().error).toBe("Audio stream error: one");
    await vi.advanceTimersByTimeAsync(500);
    expect(h.native.callsTo("start_capture")).toHaveLength(2);
  });

  it("stopping during a wait ends the loop without another capture command", async () => {
    const h = await started();
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：x" });
    await vi.advanceTimersByTimeAsync(200);
    await h.controller.stopListening();
    const after = h.native.calls.length;
    await vi.advanceTimersByTimeAsync(20_000);
    expect(h.native.calls.length).toBe(after);
    expect(h.state()).toMatchObject({ isListening: false, reconnecting: false });
  });

  it.each([
    { outcome: "opens", after: ["start_capture", "stop_capture", "stop_capture"] },
    { outcome: "fails", after: ["start_capture", "stop_capture"] },
  ])("stopping while the loop's start_capture is pending and then $outcome", async ({ outcome, after }) => {
    const h = await started({ recordSelf: true });
    const opening = deferred<unknown>();
    h.native.handle("start_capture", () => opening.promise);
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：x" });
    await vi.advanceTimersByTimeAsync(500);
    await h.controller.stopListening();
    if (outcome === "opens") opening.resolve({ devices: [] });
    else opening.reject("找不到麦克风");
    await vi.advanceTimersByTimeAsync(20_000);
    // A capture that opened after the stop is closed; a failed one is not followed by the next candidate.
    const commands = h.native.log.filter((c) => !c.includes("listen:"));
    expect(commands.slice(2)).toEqual(after);
  });

  it("an old run's loop never stops a newer run's capture", async () => {
    const h = await started();
    const opening = deferred<unknown>();
    h.native.handle("start_capture", () => opening.promise);
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：x" });
    await vi.advanceTimersByTimeAsync(500);
    await h.controller.stopListening();
    h.native.handle("start_capture", () => ({ devices: ["remote: New (48000Hz, 2ch)"] }));
    await h.controller.startListening();
    const from = h.native.calls.length;
    opening.resolve({ devices: [] });
    await vi.advanceTimersByTimeAsync(20_000);
    expect(h.native.calls.slice(from).filter((c) => c.cmd !== "capture_device_changed")).toEqual([]);
    expect(h.state()).toMatchObject({ isListening: true, deviceInfo: "remote: New (48000Hz, 2ch)" });
  });

  it("an old run's sleeping loop does not silence the newer run's device watch or restart its capture", async () => {
    const h = await started();
    h.native.handle("start_capture", () => Promise.reject("无法开始采集：x"));
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：x" });
    await vi.advanceTimersByTimeAsync(600); // first attempts failed; the loop sleeps 1500 ms
    await h.controller.stopListening();
    h.native.handle("start_capture", () => ({ devices: [] }));
    await h.controller.startListening();
    expect(h.state().reconnecting).toBe(false);
    const from = h.native.calls.length;
    await vi.advanceTimersByTimeAsync(2900); // the old loop wakes up in here
    expect(h.native.calls.slice(from).map((c) => c.cmd)).toEqual([]);
    h.native.handle("capture_device_changed", () => true);
    await vi.advanceTimersByTimeAsync(100);
    expect(h.native.calls.slice(from).map((c) => c.cmd)).toEqual(["capture_device_changed"]);
    expect(h.state().reconnecting).toBe(true);
  });
});

describe("quota and cloud balance", () => {
  it.each(["remote", "self"] as const)("a quota error on a %s segment stops the run", async (source) => {
    const h = await started({ whisperProvider: "zorv", recordSelf: true });
    h.transcribe.mockRejectedValueOnce(new QuotaExhaustedError());
    h.native.emit("audio:segment", segment(source));
    await flush();
    expect(h.deps.markBalanceExhausted).toHaveBeenCalled();
    expect(h.state()).toMatchObject({ quotaExhausted: true, isListening: false });
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    expect(listenersOf(h)).toEqual([0, 0, 0, 0, 0]);
  });

  it("refreshes the account every 60 s while transcribing through the cloud, and not after stop", async () => {
    const h = await started({ whisperProvider: "groq" });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(h.deps.refreshAccount).not.toHaveBeenCalled();
    h.controller.setInputs({ ...h.inputs, whisperProvider: "zorv" });
    await vi.advanceTimersByTimeAsync(60_000);
    expect(h.deps.refreshAccount).toHaveBeenCalledTimes(1);
    await h.controller.stopListening();
    await vi.advanceTimersByTimeAsync(120_000);
    expect(h.deps.refreshAccount).toHaveBeenCalledTimes(1);
  });
});

describe("stop and dispose", () => {
  it.each(["stop", "stop with a failing stop_capture", "dispose"])("%s removes listeners and cancels transcriptions", async (how) => {
    const h = await started();
    h.transcribe.mockReturnValueOnce(new Promise(() => {}));
    h.native.emit("audio:level", { source: "remote", rms: 0.4 });
    h.native.emit("audio:segment", segment("remote"));
    await flush();
    expect(h.controller.levels.get().level).toBe(0.4);
    if (how === "stop with a failing stop_capture")
      h.native.handle("stop_capture", () => Promise.reject("poisoned lock: another task failed inside"));
    if (how === "dispose") h.controller.dispose();
    else await h.controller.stopListening();
    await flush();

    expect(listenersOf(h)).toEqual([0, 0, 0, 0, 0]);
    expect(h.transcribe.mock.calls[0][1].signal!.aborted).toBe(true);
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    expect(h.state()).toMatchObject({ turn: { state: "idle" } });
    expect(h.controller.levels.get()).toEqual({ level: 0, selfLevel: 0 });
    if (how !== "dispose") expect(h.state()).toMatchObject({ isListening: false, recordingSelf: false });
  });
});

describe("levels", () => {
  it("go to the meters' own value, not the listening state, and a repeated level tells nobody", async () => {
    const h = await started({ recordSelf: true });
    const stateChanges = vi.fn();
    const levelChanges = vi.fn();
    h.controller.state.subscribe(stateChanges);
    h.controller.levels.subscribe(levelChanges);

    h.native.emit("audio:level", { source: "remote", rms: 0.25 });
    h.native.emit("audio:level", { source: "self", rms: 0.5 });
    h.native.emit("audio:level", { source: "self", rms: null });
    expect(h.controller.levels.get()).toEqual({ level: 0.25, selfLevel: 0 });
    expect(levelChanges).toHaveBeenCalledTimes(3);

    h.native.emit("audio:level", { source: "remote", rms: 0.25 });
    h.native.emit("audio:level", { source: "self", rms: 0 });
    expect(levelChanges).toHaveBeenCalledTimes(3);
    expect(stateChanges).not.toHaveBeenCalled();
  });
});
