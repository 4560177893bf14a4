import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BusyError } from "../services/providers";
import { reviewLog } from "./log";
import { scriptedChat, type Step } from "./fakeChat";
import { reviewCall, reviewConcurrency, runLimited, withReviewRetry } from ".";

const base = { provider: "openai", model: "gpt-x", apiKey: "sk-1" };

describe("reviewCall", () => {
  it("asks for one JSON object at temperature 0.2 and joins the streamed text", async () => {
    const fake = scriptedChat(['{"a": "a long enough reply to be split"}']);
    const signal = new AbortController().signal;
    const text = await reviewCall({ ...base, signal, headers: { "X-Review-Id": "r1" }, streamChat: fake.chat }, "SYS", "USER");
    expect(text).toBe('{"a": "a long enough reply to be split"}');
    expect(fake.requests).toEqual([
      {
        provider: "openai",
        model: "gpt-x",
        apiKey: "sk-1",
        messages: [
          { role: "system", content: "SYS" },
          { role: "user", content: "USER" },
        ],
        temperature: 0.2,
        maxTokens: 800,
        json: true,
        signal,
        headers: { "X-Review-Id": "r1" },
      },
    ]);
  });

  it("passes a caller's token limit", async () => {
    const fake = scriptedChat(["{}"]);
    await reviewCall({ ...base, streamChat: fake.chat }, "s", "u", 2000);
    expect(fake.requests[0].maxTokens).toBe(2000);
  });
});

describe("withReviewRetry", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  const parse = (text: string) => (text.startsWith("ok") ? text : undefined);

  function run(steps: Step[], signal?: AbortSignal) {
    const fake = scriptedChat(steps);
    const warn = vi.spyOn(reviewLog, "warn").mockImplementation(() => {});
    const call = () => reviewCall({ ...base, signal, streamChat: fake.chat }, "s", "u");
    const outcome = withReviewRetry({ signal }, "batch-1", call, parse).then(
      (value) => ({ value, error: undefined as unknown }),
      (error: unknown) => ({ value: undefined, error }),
    );
    return { fake, warn, outcome };
  }

  it.each<{ name: string; steps: Step[]; value?: string; error?: string; calls: number; warnings: string[] }>([
    { name: "first reply parses", steps: ["ok-1", "ok-2"], value: "ok-1", calls: 1, warnings: [] },
    {
      name: "unparseable then parsed",
      steps: ["junk", "ok-2"],
      value: "ok-2",
      calls: 2,
      warnings: ["Unparseable review output"],
    },
    {
      name: "two unparseable replies give nothing",
      steps: ["junk", "junk"],
      value: undefined,
      calls: 2,
      warnings: ["Unparseable review output", "Unparseable review output"],
    },
    {
      name: "an error then a reply",
      steps: [new Error("boom"), "ok-2"],
      value: "ok-2",
      calls: 2,
      warnings: ["Review request failed"],
    },
    {
      name: "an error in the second attempt rethrows",
      steps: ["junk", new Error("boom")],
      error: "boom",
      calls: 2,
      warnings: ["Unparseable review output", "Review request failed"],
    },
  ])("$name", async ({ steps, value, error, calls, warnings }) => {
    const { fake, warn, outcome } = run(steps);
    const result = await outcome;
    expect(result.value).toBe(value);
    expect((result.error as Error | undefined)?.message).toBe(error);
    expect(fake.requests).toHaveLength(calls);
    expect(warn.mock.calls.map((c) => c[0])).toEqual(warnings);
  });

  it("logs the label and attempt with each warning", async () => {
    const { warn, outcome } = run(["junk", new Error("boom")]);
    await outcome;
    expect(warn.mock.calls).toEqual([
      ["Unparseable review output", { label: "batch-1", attempt: 1 }],
      ["Review request failed", { label: "batch-1", attempt: 2, error: "boom" }],
    ]);
  });

  it("waits 20 s after a busy provider before the second attempt", async () => {
    const { fake, outcome } = run([new BusyError(), "ok-2"]);
    await vi.advanceTimersByTimeAsync(19_999);
    expect(fake.requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect((await outcome).value).toBe("ok-2");
    expect(fake.requests).toHaveLength(2);
  });

  it("does not wait after an ordinary error", async () => {
    const { fake } = run([new Error("boom"), "ok-2"]);
    await vi.advanceTimersByTimeAsync(0);
    expect(fake.requests).toHaveLength(2);
  });

  it("ends the busy wait when cancelled", async () => {
    const controller = new AbortController();
    const { fake, outcome } = run([new BusyError(), "ok-2"], controller.signal);
    await vi.advanceTimersByTimeAsync(1000);
    controller.abort();
    const result = await outcome;
    expect((result.error as Error).name).toBe("AbortError");
    expect(fake.requests).toHaveLength(1);
  });

  it("rethrows at once when the signal is cancelled", async () => {
    const controller = new AbortController();
    const { fake, warn, outcome } = run(
      [
        () => {
          controller.abort();
          return Object.assign(new Error("aborted"), { name: "AbortError" });
        },
        "ok-2",
      ],
      controller.signal,
    );
    expect(((await outcome).error as Error).name).toBe("AbortError");
    expect(fake.requests).toHaveLength(1);
    expect(warn).not.toHaveBeenCalled();
  });
});

describe("runLimited", () => {
  it("keeps at most the limit in flight and returns results in task order", async () => {
    let inFlight = 0;
    let peak = 0;
    const task = (value: number, ms: number) => async () => {
      inFlight++;
      peak = Math.max(peak, inFlight);
      await new Promise((r) => setTimeout(r, ms));
      inFlight--;
      return value;
    };
    const results = await runLimited([task(1, 15), task(2, 1), task(3, 5), task(4, 1)], 2);
    expect(results).toEqual([1, 2, 3, 4]);
    expect(peak).toBe(2);
  });

  it("fails with the first failure", async () => {
    const started: number[] = [];
    const tasks = [0, 1, 2].map((i) => async () => {
      started.push(i);
      if (i === 1) throw new Error("task 1");
      return i;
    });
    await expect(runLimited(tasks, 1)).rejects.toThrow("task 1");
    expect(started).toEqual([0, 1]);
  });

  it("starts no further task once one has failed", async () => {
    const started: number[] = [];
    const tasks = [0, 1, 2, 3].map((i) => async () => {
      started.push(i);
      await new Promise((r) => setTimeout(r, i === 0 ? 1 : 10));
      if (i === 0) throw new Error("task 0");
      return i;
    });
    await expect(runLimited(tasks, 2)).rejects.toThrow("task 0");
    await new Promise((r) => setTimeout(r, 30));
    expect(started).toEqual([0, 1]);
  });

  it("handles an empty list", async () => {
    expect(await runLimited([], 2)).toEqual([]);
  });

  it.each([
    ["zorv", 2],
    ["openai", 1],
    ["deepseek", 1],
  ])("concurrency of %s is %i", (provider, limit) => {
    expect(reviewConcurrency(provider)).toBe(limit);
  });
});
