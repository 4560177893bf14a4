import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ChatRequest } from "../../services/providers";
import { classifierUserMessage, classifyUtterance, pickClassifierModel } from "./classifier";

type Reply = string | Error | "hang";

function fakeStream(replies: Reply[]) {
  const requests: ChatRequest[] = [];
  const streamChat = vi.fn((request: ChatRequest) => {
    requests.push(request);
    const reply = replies.shift() ?? "";
    return (async function* () {
      if (reply === "hang") {
        await new Promise((_, reject) => request.signal!.addEventListener("abort", () => reject(request.signal!.reason)));
      }
      if (reply instanceof Error) throw reply;
      // Pieces arrive split, as a stream does.
      for (let i = 0; i < (reply as string).length; i += 7) yield (reply as string).slice(i, i + 7);
    })();
  });
  const log = { info: vi.fn(), warn: vi.fn() };
  return { deps: { streamChat, log }, requests, log, streamChat };
}

const base = { provider: "groq", model: "qwen/qwen3.8-27b", apiKey: "k", timeoutMs: 2500, scenario: "interview" };

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("classifyUtterance", () => {
  it("sends a small JSON request and parses the joined stream", async () => {
    const f = fakeStream(['{"is_question": true, "type": "project", "question": "讲讲你的项目"}']);
    const verdict = await classifyUtterance("讲讲项目", { ...base, recentQuestions: ["什么是幂等？"] }, f.deps);
    expect(verdict).toEqual({ isQuestion: true, type: "project", question: "讲讲你的项目", source: "llm" });
    const [request] = f.requests;
    expect(request).toMatchObject({ temperature: 0, maxTokens: 200, json: true, provider: "groq" });
    expect(request.messages[0].role).toBe("system");
    expect(request.messages[1]).toEqual({
      role: "user",
      content: "最近的问题：\n1. 什么是幂等？\n\n面试官刚说：<utterance>讲讲项目</utterance>",
    });
  });

  it("two unreadable answers give the fallback after two attempts", async () => {
    const f = fakeStream(['{"is_question": "yes"}', "I think it is a question"]);
    expect(await classifyUtterance("how do you shard", base, f.deps)).toEqual({
      isQuestion: true,
      type: "technical",
      question: "how do you shard",
      source: "fallback",
    });
    expect(f.streamChat).toHaveBeenCalledTimes(2);
    expect(f.log.warn).toHaveBeenCalledWith("Unparseable classifier output", { attempt: 1, raw: '{"is_question": "yes"}' });
    expect(f.log.info).toHaveBeenCalledWith("Classifier fell back to treating text as a question");
  });

  it("a failed request is retried", async () => {
    const f = fakeStream([new Error("网络请求失败"), '{"is_question": false, "type": "chitchat"}']);
    expect((await classifyUtterance("好的", base, f.deps)).source).toBe("llm");
    expect(f.log.warn).toHaveBeenCalledWith("Classifier request failed", { attempt: 1, error: "网络请求失败" });
  });

  it("the time-out covers both attempts and gives the fallback without a second request", async () => {
    const f = fakeStream(["hang", '{"is_question": false}']);
    const pending = classifyUtterance("slow one", base, f.deps);
    await vi.advanceTimersByTimeAsync(2500);
    expect((await pending).source).toBe("fallback");
    expect(f.streamChat).toHaveBeenCalledTimes(1);
  });

  it("the caller's cancellation fails with the cancellation", async () => {
    const f = fakeStream(["hang"]);
    const controller = new AbortController();
    const pending = classifyUtterance("x", { ...base, signal: controller.signal }, f.deps);
    const reason = new DOMException("reset", "AbortError");
    controller.abort(reason);
    await expect(pending).rejects.toBe(reason);
  });

  it("uses the scenario's speaker word", () => {
    expect(classifierUserMessage("太贵了", [], "meeting")).toBe("客户刚说：<utterance>太贵了</utterance>");
  });
});

describe("pickClassifierModel", () => {
  const settings = { provider: "deepseek" as const, model: "deepseek-chat" };
  it.each([
    [
      { groq: "g", zorv: "t", deepseek: "d" },
      { provider: "groq", model: "qwen/qwen3.8-27b", apiKey: "g" },
    ],
    [
      { zorv: "t", deepseek: "d" },
      { provider: "zorv", model: "zorv-classifier", apiKey: "t" },
    ],
    [{ deepseek: "d" }, { provider: "deepseek", model: "deepseek-chat", apiKey: "d" }],
    [{}, undefined],
  ])("with keys %j", (keys: Record<string, string>, choice) => {
    const deps = {
      hasSecret: (n: string) => n in keys,
      readSecret: (n: string) => keys[n] ?? "",
      isSignedIn: () => "zorv" in keys,
    };
    expect(pickClassifierModel(settings, deps)).toEqual(choice);
  });
});
