import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { QuotaExhaustedError } from "../cloud";
import { setUiLanguage } from "../../base/i18n";
import { createTranscriber, type TranscribeOptions } from "./transcribe";

type Step = Response | "hang" | "network-error";

/** A fetch that answers from a script; "hang" waits until the request is aborted. */
function scriptedFetch(steps: Step[]) {
  const calls: RequestInit[] = [];
  const fetchFn = vi.fn((_url: RequestInfo | URL, init?: RequestInit) => {
    calls.push(init!);
    const step = steps.shift() ?? new Response('{"text":""}');
    if (step === "network-error") return Promise.reject(new TypeError("Failed to fetch"));
    if (step === "hang") {
      return new Promise<Response>((_, reject) => {
        init!.signal!.addEventListener("abort", () => reject(init!.signal!.reason));
      });
    }
    return Promise.resolve(step);
  });
  return { fetchFn, calls };
}

function setup(steps: Step[], online = { value: true }) {
  const { fetchFn, calls } = scriptedFetch(steps);
  const log = { debug: vi.fn(), warn: vi.fn() };
  let wentOnline: (() => void) | null = null;
  const transcribe = createTranscriber({
    fetch: fetchFn as unknown as typeof fetch,
    endpoint: () => "http://127.0.0.1:1/stt",
    glossaries: () => ({ zh: ["缓存"], en: ["cache"] }),
    setTimeout: (fn, ms) => setTimeout(fn, ms),
    clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
    isOnline: () => online.value,
    waitOnline: (ms, signal) =>
      new Promise<void>((resolve, reject) => {
        const timer = setTimeout(resolve, ms);
        wentOnline = () => {
          clearTimeout(timer);
          resolve();
        };
        signal?.addEventListener("abort", () => reject(signal.reason));
      }),
    log,
  });
  return { transcribe, fetchFn, calls, log, goOnline: () => wentOnline?.() };
}

const json = (body: unknown, status = 200, headers: Record<string, string> = {}) =>
  new Response(JSON.stringify(body), { status, headers: { "content-type": "application/json", ...headers } });

const opts: TranscribeOptions = { provider: "groq", apiKey: "k", language: "auto" };
const wav = btoa("x".repeat(100));

beforeEach(() => {
  vi.useFakeTimers();
  setUiLanguage("zh");
});
afterEach(() => {
  vi.useRealTimers();
});

/** Runs the call while time passes; returns how it settled. */
async function settle(promise: Promise<string>, ms = 60_000) {
  const result = promise.then(
    (value) => ({ value }),
    (error: unknown) => ({ error }),
  );
  await vi.advanceTimersByTimeAsync(ms);
  return result;
}

describe("429 handling", () => {
  it("waits the retry-after seconds, then retries once", async () => {
    const t = setup([json({}, 429, { "retry-after": "3" }), json({ text: "after the wait" })]);
    const pending = t.transcribe(wav, opts).then((v) => v);
    await vi.advanceTimersByTimeAsync(2999);
    expect(t.fetchFn).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(await pending).toBe("after the wait");
    expect(t.fetchFn).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["gives up at once when the wait is over 5 s", [json({}, 429, { "retry-after": "10" })], 1],
    ["fails when the retry is refused again", [json({}, 429, { "retry-after": "0" }), json({}, 429)], 2],
  ])("%s", async (_name, steps, requests) => {
    const t = setup(steps as Step[]);
    const result = await settle(t.transcribe(wav, opts));
    expect(result).toEqual({ error: new Error("语音转写请求过于频繁，请稍后再试") });
    expect(t.fetchFn).toHaveBeenCalledTimes(requests);
  });
});

describe("error mapping", () => {
  it.each([
    [
      "two 503s give the status and the body message",
      [json({ error: { message: "overloaded" } }, 503), json({ error: { message: "overloaded" } }, 503)],
      "语音转写失败 (503): overloaded",
    ],
    ["a 400 without a message", [json({}, 400)], "语音转写失败 (400): "],
    ["an unreadable error body", [new Response("<html>", { status: 418 })], "语音转写失败 (418): "],
    ["401 is an invalid key", [json({ error: { message: "bad key" } }, 401)], "语音转写的 API Key 无效或已过期，请在设置中检查"],
    ["a success that is not JSON", [new Response("<html>gateway</html>", { status: 200 })], "语音转写失败：服务返回的内容无法识别"],
  ])("%s", async (_name, steps, message) => {
    const t = setup(steps as Step[]);
    const result = await settle(t.transcribe(wav, opts));
    expect(result).toEqual({ error: new Error(message) });
  });

  it("the cloud's 402 is a QuotaExhaustedError; its other errors use the cloud text", async () => {
    const quota = setup([json({ error: { code: "quota_exhausted", message: "时长已用完" } }, 402)]);
    const r1 = (await settle(quota.transcribe(wav, { ...opts, provider: "zorv" }))) as { error: Error };
    expect(r1.error).toBeInstanceOf(QuotaExhaustedError);
    expect(r1.error.message).toBe("时长已用完");

    const other = setup([json({ error: { code: "audio_too_long", message: "音频太长" } }, 413)]);
    expect(await settle(other.transcribe(wav, { ...opts, provider: "zorv" }))).toEqual({ error: new Error("音频太长") });

    setUiLanguage("en");
    const english = setup([json({ error: { code: "audio_too_long", message: "音频太长" } }, 413)]);
    expect(await settle(english.transcribe(wav, { ...opts, provider: "zorv" }))).toEqual({ error: new Error("Audio segment is too long") });

    const bare = setup([json({}, 402)]);
    const r2 = (await settle(bare.transcribe(wav, { ...opts, provider: "zorv" }))) as { error: Error };
    expect(r2.error).toBeInstanceOf(QuotaExhaustedError);
  });

  it("a 402 from a public provider is a plain failure", async () => {
    const t = setup([json({ error: { message: "pay" } }, 402)]);
    expect(await settle(t.transcribe(wav, opts))).toEqual({ error: new Error("语音转写失败 (402): pay") });
  });
});

describe("time limits, offline and cancellation", () => {
  it("times out an attempt after 12 s, retries, and then fails with the network text", async () => {
    const t = setup(["hang", "hang"]);
    const result = settle(t.transcribe(wav, opts), 0);
    await vi.advanceTimersByTimeAsync(11_999);
    expect(t.fetchFn).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(t.fetchFn).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(12_000);
    expect(await result).toEqual({ error: new Error("语音转写失败，请检查网络连接") });
    expect(t.log.warn).toHaveBeenCalledWith("Transcription request failed, retrying", expect.objectContaining({ attempt: 1 }));
  });

  it("a body that does not arrive within 12 s gives the network text", async () => {
    const stalled = new Response(new ReadableStream({ start() {} }), { status: 200 });
    const t = setup([stalled]);
    const result = settle(t.transcribe(wav, opts), 12_001);
    expect(await result).toEqual({ error: new Error("语音转写失败，请检查网络连接") });
  });

  it("offline after a failure waits for the network to return, at most 8 s", async () => {
    const online = { value: false };
    const t = setup(["network-error", json({ text: "back" })], online);
    const pending = settle(t.transcribe(wav, opts), 0);
    await vi.advanceTimersByTimeAsync(3000);
    expect(t.fetchFn).toHaveBeenCalledTimes(1);
    t.goOnline();
    await vi.advanceTimersByTimeAsync(0);
    expect(await pending).toEqual({ value: "back" });

    const never = setup(["network-error", json({ text: "late" })], { value: false });
    const slow = settle(never.transcribe(wav, opts), 0);
    await vi.advanceTimersByTimeAsync(7999);
    expect(never.fetchFn).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(await slow).toEqual({ value: "late" });
  });

  it.each([
    ["during the request", ["hang"] as Step[]],
    ["during the 429 wait", [json({}, 429, { "retry-after": "4" })] as Step[]],
  ])("a cancellation %s fails with the cancellation itself", async (_name, steps) => {
    const t = setup(steps);
    const controller = new AbortController();
    const result = settle(t.transcribe(wav, { ...opts, signal: controller.signal }), 0);
    await vi.advanceTimersByTimeAsync(1000);
    const reason = new DOMException("stopped", "AbortError");
    controller.abort(reason);
    expect(await result).toEqual({ error: reason });
    await vi.advanceTimersByTimeAsync(20_000);
    expect(t.fetchFn).toHaveBeenCalledTimes(1);
  });
});
