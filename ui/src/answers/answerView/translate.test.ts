import { describe, expect, it, vi } from "vitest";
import type { ChatRequest } from "../../services/providers";
import { translateQuestion, translationTarget, type TranslateDeps } from "./translate";

const FALLBACK = { provider: "deepseek", model: "deepseek-chat" };

/** A model whose replies the test releases; every request is kept. */
function fakeModel(reply: string | Error = '{"translation": "什么是 DMA？"}') {
  const requests: ChatRequest[] = [];
  let release!: () => void;
  const gate = new Promise<void>((resolve) => (release = resolve));
  const deps: TranslateDeps = {
    pickModel: vi.fn(() => ({ provider: "groq", model: "qwen/qwen3.8-27b", apiKey: "k" })),
    async *streamChat(request) {
      requests.push(request);
      await gate;
      if (reply instanceof Error) throw reply;
      yield reply.slice(0, 5);
      yield reply.slice(5);
    },
  };
  return { deps, requests, release };
}

describe("translationTarget", () => {
  it.each([
    ["What is DMA?", "zh"],
    ["  你好 ", "en"],
    ["讲讲 DMA", "en"],
    ["123", undefined],
    ["a1", undefined],
    ["   ", undefined],
  ])("%j -> %s", (text, target) => {
    expect(translationTarget(text)).toBe(target);
  });
});

describe("translateQuestion", () => {
  it("asks once per question with the agreed request and shares the pending answer", async () => {
    const model = fakeModel();
    const first = translateQuestion(" What is DMA? ", FALLBACK, model.deps);
    const second = translateQuestion("What is DMA?", FALLBACK, model.deps);
    model.release();
    expect(await first).toBe("什么是 DMA？");
    expect(await second).toBe("什么是 DMA？");
    expect(model.requests).toHaveLength(1);
    expect(model.deps.pickModel).toHaveBeenCalledWith(FALLBACK);
    const [request] = model.requests;
    expect(request).toMatchObject({ provider: "groq", model: "qwen/qwen3.8-27b", apiKey: "k", temperature: 0, maxTokens: 300, json: true });
    expect(request.signal).toBeInstanceOf(AbortSignal);
    expect(request.messages[1].content).toBe("目标语言：简体中文\n<question>What is DMA?</question>");
    expect(request.messages[0].content).toContain('只输出一个 JSON 对象，不要输出其他内容：{"translation": "译文"}');
    // Finished results stay cached.
    expect(await translateQuestion("What is DMA?", FALLBACK, fakeModel().deps)).toBe("什么是 DMA？");
  });

  it.each([
    ["an English reply for a Chinese target", "What is an interrupt?", '{"translation": "What is an interrupt"}'],
    ["no JSON", "Explain interrupts", "sorry"],
    ["an empty translation", "Explain DMA", '{"translation": "  "}'],
    ["a failed request", "Explain MQTT", new Error("HTTP 500")],
  ])("gives nothing for %s and tries again next time", async (_, question, reply) => {
    const failing = fakeModel(reply);
    failing.release();
    expect(await translateQuestion(question, FALLBACK, failing.deps)).toBeNull();
    const retry = fakeModel('{"translation": "解释一下"}');
    retry.release();
    expect(await translateQuestion(question, FALLBACK, retry.deps)).toBe("解释一下");
    expect(retry.requests).toHaveLength(1);
  });

  it("asks for English for a Chinese question, and nothing without a model or a target", async () => {
    const model = fakeModel('noise {"translation": " What is DMA? "} tail');
    model.release();
    expect(await translateQuestion("什么是 DMA？", FALLBACK, model.deps)).toBe("What is DMA?");
    expect(model.requests[0].messages[1].content).toBe("目标语言：English\n<question>什么是 DMA？</question>");

    const keyless: TranslateDeps = { ...model.deps, pickModel: () => undefined };
    expect(await translateQuestion("Tell me about OTA", FALLBACK, keyless)).toBeNull();
    expect(await translateQuestion("123", FALLBACK, model.deps)).toBeNull();
    expect(model.requests).toHaveLength(1);
  });

  it("keeps at most 200 questions, dropping the oldest", async () => {
    const model = fakeModel('{"translation": "问题"}');
    model.release();
    for (let i = 0; i < 201; i++) await translateQuestion(`cache question ${i}`, FALLBACK, model.deps);
    expect(model.requests).toHaveLength(201);
    await translateQuestion("cache question 200", FALLBACK, model.deps);
    expect(model.requests).toHaveLength(201);
    await translateQuestion("cache question 0", FALLBACK, model.deps);
    expect(model.requests).toHaveLength(202);
  });
});
