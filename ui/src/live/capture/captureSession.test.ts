import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CaptureSession, type DeviceWatch } from "./captureSession";
import { deferred, FakeNative, flush } from "./fakeNative.testutil";

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

const REPLY = { devices: ["remote: Speakers (48000Hz, 2ch)", 7, "self: Mic (16000Hz, 1ch)"] };

function makeSession(watch?: Partial<DeviceWatch>) {
  const native = new FakeNative();
  native.handle("start_capture", () => REPLY);
  const log = { debug: vi.fn(), error: vi.fn() };
  const onChanged = vi.fn();
  const fullWatch: DeviceWatch | undefined = watch && {
    timers: {
      setInterval: (fn, ms) => setInterval(fn, ms),
      clearInterval: (handle) => clearInterval(handle as ReturnType<typeof setInterval>),
    },
    onChanged,
    paused: () => false,
    ...watch,
  };
  const session = new CaptureSession({ invoke: native.invoke, listen: native.listen, log }, fullWatch);
  const levels: unknown[] = [];
  const segments: unknown[] = [];
  const handlers = {
    "audio:level": (p: unknown) => levels.push(p),
    "audio:segment": (p: unknown) => segments.push(p),
  };
  const commands = () => native.log.filter((entry) => !entry.includes("listen:"));
  const listening = () => native.listenerCount("audio:level") + native.listenerCount("audio:segment");
  return { native, log, onChanged, session, handlers, levels, segments, commands, listening };
}

describe("open", () => {
  it("subscribes every handler before start_capture and answers the device lines", async () => {
    const h = makeSession();
    const devices = await h.session.open({ remote: true, self: true }, h.handlers);

    expect(h.native.log).toEqual(["listen:audio:level", "listen:audio:segment", "start_capture"]);
    expect(h.native.callsTo("start_capture")[0].args).toEqual({ options: { remote: true, self: true } });
    expect(devices).toEqual(["remote: Speakers (48000Hz, 2ch)", "self: Mic (16000Hz, 1ch)"]);
    h.native.emit("audio:level", { source: "remote", rms: 0.2 });
    expect(h.levels).toEqual([{ source: "remote", rms: 0.2 }]);
  });

  it.each([
    { what: "start_capture fails", failListen: null, starts: 1 },
    { what: "a listener cannot be added", failListen: "audio:segment", starts: 0 },
  ])("$what: rejects with the error, removes the listeners and ends the run", async ({ failListen, starts }) => {
    const h = makeSession();
    h.native.handle("start_capture", () => Promise.reject("找不到麦克风"));
    if (failListen) h.native.failListen.add(failListen);
    const epoch = h.session.epoch;

    const error = await h.session.open({ remote: true }, h.handlers).catch((e: unknown) => e);
    expect(error).toBe(failListen ? `cannot listen to ${failListen}` : "找不到麦克风");
    expect(h.listening()).toBe(0);
    expect(h.native.callsTo("start_capture")).toHaveLength(starts);
    expect(h.native.callsTo("stop_capture")).toHaveLength(0);
    expect(h.session.isCurrent(epoch)).toBe(false);
  });
});

describe("ending a run", () => {
  it("stop removes the listeners, then stops capture; a failing stop is logged", async () => {
    const h = makeSession();
    h.native.handle("stop_capture", () => Promise.reject("poisoned lock: another task failed inside"));
    await h.session.open({ remote: true }, h.handlers);
    const epoch = h.session.epoch;
    await h.session.stop();

    expect(h.native.log.slice(3)).toEqual(["unlisten:audio:level", "unlisten:audio:segment", "stop_capture"]);
    expect(h.listening()).toBe(0);
    expect(h.session.isCurrent(epoch)).toBe(false);
    expect(h.log.error).toHaveBeenCalledWith("Failed to stop capture", "poisoned lock: another task failed inside");
  });

  it("stopCapture keeps the run's listeners for the final events until end", async () => {
    const h = makeSession();
    await h.session.open({ remote: false, self: true }, h.handlers);
    const epoch = h.session.epoch;
    await h.session.stopCapture();
    h.native.emit("audio:segment", { source: "self", segId: 9 });
    expect(h.segments).toEqual([{ source: "self", segId: 9 }]);
    expect(h.session.isCurrent(epoch)).toBe(true);

    h.session.end();
    expect(h.listening()).toBe(0);
    expect(h.session.isCurrent(epoch)).toBe(false);
    expect(h.commands()).toEqual(["start_capture", "stop_capture"]);
  });

  it("events an old listener still delivers after the run ended are dropped", async () => {
    const h = makeSession();
    // A bridge that keeps delivering what it had queued when the page stopped listening.
    const session = new CaptureSession({
      invoke: h.native.invoke,
      log: h.log,
      listen: async (event, handler) => {
        await h.native.listen(event, handler);
        return () => {};
      },
    });
    await session.open({ remote: true }, h.handlers);
    session.dispose();
    h.native.emit("audio:level", { source: "remote", rms: 0.5 });
    expect(h.levels).toEqual([]);
    await session.open({ remote: true }, h.handlers);
    h.native.emit("audio:level", { source: "remote", rms: 0.1 });
    expect(h.levels).toEqual([{ source: "remote", rms: 0.1 }]);
  });

  it("a listener added after its run ended is removed at once and capture never starts", async () => {
    const h = makeSession();
    const slow = deferred<void>();
    const session = new CaptureSession({
      invoke: h.native.invoke,
      log: h.log,
      listen: async (event, handler) => {
        await slow.promise;
        return h.native.listen(event, handler);
      },
    });
    const opening = session.open({ remote: true }, h.handlers);
    await session.stop();
    slow.resolve();

    expect(await opening).toBeNull();
    expect(h.listening()).toBe(0);
    expect(h.commands()).toEqual(["stop_capture"]);
  });
});

describe("a start that answers after its run was stopped", () => {
  it.each([
    { how: "open", newer: false, after: ["stop_capture", "stop_capture"] },
    { how: "open", newer: true, after: ["stop_capture", "start_capture"] },
    { how: "restart", newer: false, after: ["stop_capture", "stop_capture"] },
    { how: "restart", newer: true, after: ["stop_capture", "start_capture"] },
  ])("via $how is closed again unless a newer run is capturing ($newer)", async ({ how, newer, after }) => {
    const h = makeSession();
    if (how === "restart") await h.session.open({ remote: true }, h.handlers);
    const late = deferred<unknown>();
    h.native.handle("start_capture", () => late.promise);
    const pending = how === "open" ? h.session.open({ remote: true }, h.handlers) : h.session.restart({ remote: true });
    await flush();
    const from = h.commands().length;
    await h.session.stop();
    if (newer) {
      h.native.handle("start_capture", () => REPLY);
      await h.session.open({ remote: true }, h.handlers);
    }
    late.resolve(REPLY);

    expect(await pending).toBeNull();
    await flush();
    expect(h.commands().slice(from)).toEqual(after);
  });

  it("a restart whose run ended during its stop sends no start; a failure of an ended run is not thrown", async () => {
    const h = makeSession();
    await h.session.open({ remote: true }, h.handlers);
    const stopping = deferred<unknown>();
    h.native.handle("stop_capture", () => stopping.promise);
    const restart = h.session.restart({ remote: true, self: true });
    h.session.end();
    stopping.reject("poisoned lock: another task failed inside");
    expect(await restart).toBeNull();
    expect(h.native.callsTo("start_capture")).toHaveLength(1);
  });

  it("a restart inside the run answers the new lines and keeps the listeners", async () => {
    const h = makeSession();
    await h.session.open({ remote: true, self: true }, h.handlers);
    h.native.handle("start_capture", () => ({ devices: ["remote: Headphones (44100Hz, 2ch)"] }));
    expect(await h.session.restart({ remote: true })).toEqual(["remote: Headphones (44100Hz, 2ch)"]);
    expect(h.commands()).toEqual(["start_capture", "stop_capture", "start_capture"]);
    expect(h.native.callsTo("start_capture")[1].args).toEqual({ options: { remote: true } });
    expect(h.listening()).toBe(2);
  });
});

describe("device watch", () => {
  it("asks every 3 s once capture runs and reports only an answer of exactly true", async () => {
    const h = makeSession({});
    const answers: unknown[] = [false, "true", true];
    h.native.handle("capture_device_changed", () => answers.shift());
    await h.session.open({ remote: true }, h.handlers);
    await vi.advanceTimersByTimeAsync(2999);
    expect(h.native.callsTo("capture_device_changed")).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(6001);
    expect(h.native.callsTo("capture_device_changed")).toHaveLength(3);
    expect(h.onChanged).toHaveBeenCalledTimes(1);
  });

  it("skips ticks while paused, logs a failed query, and ends with the run", async () => {
    let paused = true;
    const h = makeSession({ paused: () => paused });
    h.native.handle("capture_device_changed", () => Promise.reject("boom"));
    await h.session.open({ remote: true }, h.handlers);
    await vi.advanceTimersByTimeAsync(6000);
    expect(h.native.callsTo("capture_device_changed")).toHaveLength(0);
    paused = false;
    await vi.advanceTimersByTimeAsync(3000);
    expect(h.log.debug).toHaveBeenCalledWith("Device check failed", { error: "boom" });
    await h.session.stop();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(h.native.callsTo("capture_device_changed")).toHaveLength(1);
    expect(h.onChanged).not.toHaveBeenCalled();
  });

  it("an answer that comes after the run ended is ignored", async () => {
    const h = makeSession({});
    const answer = deferred<unknown>();
    h.native.handle("capture_device_changed", () => answer.promise);
    await h.session.open({ remote: true }, h.handlers);
    await vi.advanceTimersByTimeAsync(3000);
    await h.session.stop();
    answer.resolve(true);
    await flush();
    expect(h.onChanged).not.toHaveBeenCalled();
  });

  it("does not run without a watch or before capture started", async () => {
    const h = makeSession();
    await h.session.open({ remote: true }, h.handlers);
    await vi.advanceTimersByTimeAsync(10_000);
    const watched = makeSession({});
    watched.native.handle("start_capture", () => new Promise(() => {}));
    void watched.session.open({ remote: true }, watched.handlers);
    await vi.advanceTimersByTimeAsync(10_000);
    expect([...h.native.callsTo("capture_device_changed"), ...watched.native.callsTo("capture_device_changed")]).toEqual([]);
  });
});
