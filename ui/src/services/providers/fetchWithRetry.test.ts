import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { fetchWithRetry } from "./fetchWithRetry";
import { BusyError } from "./errors";
import { pickSttProvider, pickVisionTarget, qualityOf } from "./pick";
import { normalizeMessages } from "./messages";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const reply = (status: number, headers: Record<string, string> = {}) => new Response("{}", { status, headers });

/** A request maker answering from a script; an Error entry is a network failure. */
function script(...answers: (Response | Error)[]) {
  const sent: number[] = [];
  const request = vi.fn(async () => {
    sent.push(Date.now());
    const next = answers.shift();
    if (!next) throw new Error("unexpected request");
    if (next instanceof Error) throw next;
    return next;
  });
  return { request, sent };
}

async function settle<T>(promise: Promise<T>, ms: number): Promise<{ value?: T; error?: unknown }> {
  const outcome = promise.then(
    (value) => ({ value }),
    (error) => ({ error }),
  );
  await vi.advanceTimersByTimeAsync(ms);
  return outcome;
}

describe("fetchWithRetry", () => {
  it.each([
    ["missing", {}, 3300],
    ["zero", { "retry-after": "0" }, 3300],
    ["not a number", { "retry-after": "soon" }, 3300],
    ["8 s", { "retry-after": "8" }, 8300],
  ])("waits for a Retry-After that is %s, then retries once", async (_name, headers, wait) => {
    const { request, sent } = script(reply(429, headers), reply(200));
    const start = Date.now();
    const { value } = await settle(fetchWithRetry(request, undefined, false), 20_000);
    expect(value?.status).toBe(200);
    expect(sent.map((t) => t - start)).toEqual([0, wait]);
  });

  it.each([
    ["a Retry-After over 8 s", [reply(429, { "retry-after": "9" })], 1],
    ["a second 429", [reply(429, { "retry-after": "1" }), reply(429)], 2],
  ])("fails with BusyError on %s", async (_name, answers, requests) => {
    const { request } = script(...answers);
    const { error } = await settle(fetchWithRetry(request, undefined, false), 20_000);
    expect(error).toBeInstanceOf(BusyError);
    expect(request).toHaveBeenCalledTimes(requests);
  });

  it.each([
    ["a network failure, cloud", [new TypeError("fetch failed"), reply(200)], true, 200, 2],
    ["a server error, cloud", [reply(502), reply(200)], true, 200, 2],
    ["a second server error, cloud", [reply(500), reply(503)], true, 503, 2],
    ["a server error, own key", [reply(503)], false, 503, 1],
  ])("handles %s", async (_name, answers, cloud, status, requests) => {
    const { request, sent } = script(...answers);
    const { value } = await settle(fetchWithRetry(request, undefined, cloud), 1000);
    expect(value?.status).toBe(status);
    expect(request).toHaveBeenCalledTimes(requests);
    if (requests === 2) expect(sent[1] - sent[0]).toBe(300);
  });

  it("turns a network failure into the user text unless the caller aborted", async () => {
    setUiLanguage("zh");
    const { request } = script(new TypeError("fetch failed"));
    const { error } = await settle(fetchWithRetry(request, undefined, false), 0);
    expect((error as Error).message).toBe("网络请求失败，请检查网络连接");

    const controller = new AbortController();
    const aborted = script(reply(429, { "retry-after": "5" }));
    const pending = fetchWithRetry(aborted.request, controller.signal, false).catch((e) => e);
    await vi.advanceTimersByTimeAsync(1000);
    controller.abort();
    expect(((await pending) as Error).name).toBe("AbortError");
    expect(aborted.request).toHaveBeenCalledTimes(1);
  });
});

describe("model choice helpers", () => {
  const having =
    (...names: string[]) =>
    (name: string) =>
      names.includes(name);

  it.each([
    ["openai", ["openai", "groq"], "openai"],
    ["openai", ["zorv"], "zorv"],
    ["zorv", ["groq", "openai"], "groq"],
    ["groq", [], undefined],
  ])("pickSttProvider(%s) with %j gives %s", (chosen, secrets, expected) => {
    expect(pickSttProvider(chosen, having(...secrets))).toBe(expected);
  });

  it.each([
    ["zorv", "zorv-answer", [], { provider: "zorv", model: "zorv-vision" }],
    ["gemini", "gemini-pro-latest", [], { provider: "gemini", model: "gemini-pro-latest" }],
    ["groq", "openai/gpt-oss-20b", [], { provider: "groq", model: "qwen/qwen3.8-27b" }],
    ["deepseek", "deepseek-chat", ["groq", "zorv", "gemini"], { provider: "gemini", model: "gemini-flash-latest" }],
    ["deepseek", "deepseek-chat", ["groq", "zorv"], { provider: "zorv", model: "zorv-vision" }],
    ["siliconflow", "x", ["groq"], { provider: "groq", model: "qwen/qwen3.8-27b" }],
    ["siliconflow", "x", ["deepseek"], undefined],
  ])("pickVisionTarget(%s, %s) with %j", (provider, model, secrets, expected) => {
    expect(pickVisionTarget(provider, model, having(...secrets))).toEqual(expected);
  });

  it("qualityOf knows both presets and nothing else", () => {
    expect([qualityOf("groq", "openai/gpt-oss-120b"), qualityOf("groq", "openai/gpt-oss-20b"), qualityOf("nope", "x")]).toEqual([
      "accurate",
      undefined,
      undefined,
    ]);
  });

  it("keeps an image-only user message and joins consecutive texts", () => {
    expect(
      normalizeMessages([
        { role: "user", content: "a" },
        { role: "user", content: "b" },
        { role: "assistant", content: "c" },
        { role: "user", content: [{ type: "image_url", image_url: { url: "data:image/png;base64,A" } }] },
      ]),
    ).toEqual([
      { role: "user", content: "a\nb" },
      { role: "assistant", content: "c" },
      { role: "user", content: [{ type: "image_url", image_url: { url: "data:image/png;base64,A" } }] },
    ]);
  });
});
