import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { readingTimeoutMs, speakText } from "./speech";
import { FakeSpeech } from "./fakeMock.testutil";

const timers = {
  setTimeout: (fn: () => void, ms: number) => setTimeout(fn, ms),
  clearTimeout: (h: unknown) => clearTimeout(h as ReturnType<typeof setTimeout>),
};

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

/** Whether the promise has settled, without waiting for it. */
async function settled(p: Promise<void>): Promise<boolean> {
  let done = false;
  void p.then(() => (done = true));
  await vi.advanceTimersByTimeAsync(0);
  return done;
}

describe("readingTimeoutMs", () => {
  it.each([
    { text: "一".repeat(10), language: "zh" as const, ms: 5000 },
    { text: "a".repeat(100), language: "en" as const, ms: 11000 },
    { text: "一".repeat(200), language: "zh" as const, ms: 60000 },
  ])("$ms ms for $text.length characters of $language", ({ text, language, ms }) => {
    expect(readingTimeoutMs(text, language)).toBe(ms);
  });
});

describe("speakText", () => {
  it("without speech synthesis is done at once", async () => {
    const handle = speakText(null, timers, "hello", "en");
    expect(await settled(handle.done)).toBe(true);
    expect(() => handle.cancel()).not.toThrow();
  });

  it.each([
    { language: "zh" as const, lang: "zh-CN", rate: 1.05, voice: "Tingting" },
    { language: "en" as const, lang: "en-US", rate: 1, voice: "Samantha" },
  ])("reads $language as $lang at rate $rate with the first matching voice", ({ language, lang, rate, voice }) => {
    const engine = new FakeSpeech();
    engine.installed = [
      { lang: "de-DE", name: "Anna" },
      { lang: "EN-us", name: "Samantha" },
      { lang: "zh-TW", name: "Tingting" },
      { lang: "en-GB", name: "Daniel" },
      { lang: "zh-CN", name: "Other" },
    ];
    speakText(engine, timers, "text", language);
    expect(engine.spoken[0]).toMatchObject({ text: "text", lang, rate, voice: { name: voice } });
  });

  it("uses the default voice when none matches, and cancels speech in progress first", async () => {
    const engine = new FakeSpeech();
    engine.installed = [{ lang: "fr-FR" }];
    const first = speakText(engine, timers, "one", "en");
    const second = speakText(engine, timers, "two", "en");
    expect(engine.spoken[1].voice).toBeUndefined();
    expect(await settled(first.done)).toBe(true);
    expect(await settled(second.done)).toBe(false);
    engine.end();
    expect(await settled(second.done)).toBe(true);
  });

  it("is done at the time-out when the engine never reports", async () => {
    const engine = new FakeSpeech();
    const handle = speakText(engine, timers, "一".repeat(10), "zh");
    await vi.advanceTimersByTimeAsync(4999);
    expect(await settled(handle.done)).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(await settled(handle.done)).toBe(true);
  });

  it("cancel stops the speech and completes done at once", async () => {
    const engine = new FakeSpeech();
    const handle = speakText(engine, timers, "hello", "en");
    const before = engine.cancels;
    handle.cancel();
    expect(engine.cancels).toBe(before + 1);
    expect(await settled(handle.done)).toBe(true);
  });
});
