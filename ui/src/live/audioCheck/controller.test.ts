import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { flush } from "../capture/fakeNative.testutil";
import { makeCheckHarness } from "./fakeAudioCheck.testutil";

beforeEach(() => {
  vi.useFakeTimers();
  setUiLanguage("en");
});
afterEach(() => vi.useRealTimers());

describe("passing a source", () => {
  it.each([
    { levels: [0.004, 0.002, 0.004, 0.004], passesAt: 4 },
    { levels: [0.003, 0.003], passesAt: 2 },
    { levels: [0.0029, 0.01, 0.002, 0.5, 0.0031], passesAt: 5 },
  ])("$levels passes at event $passesAt", async ({ levels, passesAt }) => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start();
    levels.forEach((rms, i) => {
      h.level("remote", rms);
      expect(check.state.get().remote).toBe(i + 1 >= passesAt ? "passed" : "testing");
    });
  });

  it("without the microphone ends as soon as the system audio passes", async () => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start();
    expect(h.native.callsTo("start_capture")[0].args).toEqual({ options: { remote: true } });
    expect(h.listening()).toBe(2);
    h.level("remote", 0.01);
    expect(check.state.get().remoteLevel).toBe(0.01);
    h.level("remote", 0.01);
    await flush();
    expect(check.state.get()).toMatchObject({
      remote: "passed",
      mic: "idle",
      testing: false,
      remoteLevel: 0,
      devices: ["remote: Speakers (48000Hz, 2ch)"],
    });
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    expect(h.listening()).toBe(0);
    // The time-out was dropped with the test.
    await vi.advanceTimersByTimeAsync(20000);
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
  });

  it("with the microphone, only system audio passing runs to the time-out and fails the mic", async () => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start({ mic: true });
    expect(h.native.callsTo("start_capture")[0].args).toEqual({ options: { remote: true, self: true } });
    h.level("remote", 0.02);
    h.level("remote", 0.02);
    h.level("self", 0.001);
    expect(check.state.get()).toMatchObject({ remote: "passed", mic: "testing", micLevel: 0.001, testing: true });
    await vi.advanceTimersByTimeAsync(19999);
    expect(check.state.get().testing).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(check.state.get()).toMatchObject({ remote: "passed", mic: "failed", testing: false, micLevel: 0 });
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
  });

  it("with the microphone ends early once both sources passed", async () => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start({ mic: true });
    h.level("self", 0.01);
    h.level("remote", 0.01);
    h.level("self", 0.01);
    expect(check.state.get().mic).toBe("passed");
    expect(check.state.get().testing).toBe(true);
    h.level("remote", 0.01);
    await flush();
    expect(check.state.get()).toMatchObject({ remote: "passed", mic: "passed", testing: false });
  });

  it("a time-out with no sound fails every source still testing", async () => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start();
    h.level("remote", 0.001);
    await vi.advanceTimersByTimeAsync(20000);
    expect(check.state.get()).toMatchObject({ remote: "failed", mic: "idle", testing: false, error: null });
    expect(h.listening()).toBe(0);
  });
});

describe("start and stop", () => {
  it("a second start while running does nothing", async () => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start();
    await check.start({ mic: true });
    expect(h.native.callsTo("start_capture")).toHaveLength(1);
    expect(check.state.get().mic).toBe("idle");
    expect(h.listening()).toBe(2);
  });

  it("a new start clears the last result and error", async () => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start();
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：gone" });
    await check.stop();
    expect(check.state.get()).toMatchObject({ remote: "failed", error: "Audio stream error: gone" });
    await check.start();
    expect(check.state.get()).toMatchObject({ remote: "testing", error: null, testing: true });
    // The pass counter started again from zero.
    h.level("remote", 0.01);
    expect(check.state.get().remote).toBe("testing");
  });

  it("stop twice calls stop_capture once", async () => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start();
    await Promise.all([check.stop(), check.stop()]);
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
  });

  it("a failing stop_capture is only logged", async () => {
    const h = makeCheckHarness();
    h.native.handle("stop_capture", () => {
      throw "poisoned lock: another task failed inside";
    });
    const check = h.make();
    await check.start();
    await check.stop();
    expect(h.log.error).toHaveBeenCalledWith("Failed to stop capture", "poisoned lock: another task failed inside");
    expect(check.state.get()).toMatchObject({ remote: "failed", error: null, testing: false });
  });

  it("destroying during a test drops listeners and timer and stops capture, ignoring its failure", async () => {
    const h = makeCheckHarness();
    h.native.handle("stop_capture", () => {
      throw "nope";
    });
    const check = h.make();
    await check.start();
    check.destroy();
    await flush();
    expect(h.listening()).toBe(0);
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    expect(h.log.error).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(20000);
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
  });

  it("stopping while start_capture is pending leaves no capture or listener behind", async () => {
    const h = makeCheckHarness();
    let release!: (v: unknown) => void;
    h.native.handle("start_capture", () => new Promise((r) => (release = r)));
    const check = h.make();
    const started = check.start();
    await flush();
    await check.stop();
    release({ devices: ["remote: Speakers (48000Hz, 2ch)"] });
    await started;
    await flush();
    expect(h.native.log.filter((c) => c === "stop_capture")).toHaveLength(2);
    expect(h.listening()).toBe(0);
    expect(check.state.get()).toMatchObject({ remote: "failed", testing: false });
  });
  it("testing again while the first start_capture is pending: only the new run's reply and time-out count", async () => {
    const h = makeCheckHarness();
    let release!: (v: unknown) => void;
    h.native.handle("start_capture", () => new Promise((r) => (release = r)));
    const check = h.make();
    const first = check.start();
    await flush();
    const answerFirst = release;
    await check.stop();
    await vi.advanceTimersByTimeAsync(5000);
    const second = check.start({ mic: true });
    await flush();
    answerFirst({ devices: ["remote: Old (48000Hz, 2ch)"] });
    await first;
    expect(check.state.get().devices).toEqual([]);
    // The native side answers in order: the new run's capture opens a little later.
    await vi.advanceTimersByTimeAsync(3000);
    release({ devices: ["remote: New (48000Hz, 2ch)", "self: Mic (16000Hz, 1ch)"] });
    await second;

    expect(check.state.get()).toMatchObject({ testing: true, devices: ["remote: New (48000Hz, 2ch)", "self: Mic (16000Hz, 1ch)"] });
    expect(h.native.callsTo("stop_capture")).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(19_999);
    expect(check.state.get().testing).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(check.state.get()).toMatchObject({ testing: false, remote: "failed", mic: "failed" });
  });
});

describe("failures", () => {
  it.each([
    { mic: false, micAfter: "idle" },
    { mic: true, micAfter: "failed" },
  ])("capture already running fails at once (mic requested: $mic)", async ({ mic, micAfter }) => {
    const h = makeCheckHarness();
    h.native.handle("start_capture", () => {
      throw "已经在采集中";
    });
    const check = h.make();
    await check.start({ mic });
    expect(check.state.get()).toMatchObject({ remote: "failed", mic: micAfter, testing: false, error: "Already capturing" });
    expect(h.log.error).toHaveBeenCalledWith("Audio check failed to start", "已经在采集中");
    expect(h.listening()).toBe(0);
    await vi.advanceTimersByTimeAsync(20000);
    expect(h.native.callsTo("stop_capture")).toHaveLength(0);
    // The running flag was cleared, so the user can test again.
    h.native.handle("start_capture", () => ({ devices: [] }));
    await check.start();
    expect(check.state.get()).toMatchObject({ remote: "testing", error: null });
  });

  it("a failing subscription fails the start before capture", async () => {
    const h = makeCheckHarness();
    h.native.failListen.add("audio:error");
    const check = h.make();
    await check.start();
    expect(h.native.callsTo("start_capture")).toHaveLength(0);
    expect(h.listening()).toBe(0);
    expect(check.state.get()).toMatchObject({ remote: "failed", error: "cannot listen to audio:error" });
  });

  it("an audio error during the test shows, translated, and the test goes on", async () => {
    const h = makeCheckHarness();
    const check = h.make();
    await check.start();
    h.native.emit("audio:error", { source: "remote", message: "音频流错误：device unplugged" });
    expect(check.state.get()).toMatchObject({ error: "Audio stream error: device unplugged", testing: true });
    h.level("remote", 0.01);
    h.level("remote", 0.01);
    await flush();
    expect(check.state.get()).toMatchObject({ remote: "passed", error: "Audio stream error: device unplugged" });
  });

  it("keeps the Chinese native message on a Chinese page", async () => {
    setUiLanguage("zh");
    const h = makeCheckHarness();
    h.native.handle("start_capture", () => {
      throw "已经在采集中";
    });
    const check = h.make();
    await check.start();
    expect(check.state.get().error).toBe("已经在采集中");
  });
});
