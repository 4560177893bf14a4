import { beforeEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { emptyProfileFields } from "../services/settings";
import { interviewPersona } from "../services/prompts";
import type { ChatRequest } from "../services/providers";
import { LONG_PROBLEM_RULES, SCREEN_RULES, buildScreenRequest, isWrittenQuestion, readPages } from "./index";

beforeEach(() => setUiLanguage("zh"));

const profile = { ...emptyProfileFields(), resume: "五年后端经验" };

describe("buildScreenRequest", () => {
  it.each([
    {
      name: "one screenshot: the question and the image, no page label",
      images: ["data:image/png;base64,A"],
      pages: [],
      content: [
        { type: "text", text: "<question>解答截图中的题目</question>" },
        { type: "image_url", image_url: { url: "data:image/png;base64,A" } },
      ],
    },
    {
      name: "two screenshots: a label before each image",
      images: ["data:A", "data:B"],
      pages: [],
      content: [
        { type: "text", text: "<question>解答截图中的题目</question>" },
        { type: "text", text: "Page 1 of 2:" },
        { type: "image_url", image_url: { url: "data:A" } },
        { type: "text", text: "Page 2 of 2:" },
        { type: "image_url", image_url: { url: "data:B" } },
      ],
    },
    {
      name: "read pages: one text with a block per page",
      images: [],
      pages: ["第一页", "第二页"],
      content: '<question>解答截图中的题目</question>\n<page n="1" of="2">\n第一页\n</page>\n<page n="2" of="2">\n第二页\n</page>',
    },
  ])("$name", ({ images, pages, content }) => {
    const request = buildScreenRequest({ mode: "meeting", profile, history: [], question: "解答截图中的题目", images, pages });
    expect(request.messages.at(-1)).toEqual({ role: "user", content });
    expect([request.maxTokens, request.temperature]).toEqual([4000, 0.2]);
  });

  it("gives the interview the persona and profile before the rules, other scenarios only the rules", () => {
    const system = (mode: "interview" | "meeting" | "general") =>
      buildScreenRequest({ mode, profile, history: [], question: "q", images: ["data:A"] }).messages[0].content;
    expect(system("meeting")).toBe(SCREEN_RULES + "\n\n" + LONG_PROBLEM_RULES);
    expect(system("general")).toBe(SCREEN_RULES + "\n\n" + LONG_PROBLEM_RULES);
    expect(system("interview")).toBe(
      [interviewPersona(), "[候选人资料]\n<简历>\n五年后端经验\n</简历>", SCREEN_RULES, LONG_PROBLEM_RULES].join("\n\n"),
    );
  });

  it("sends the trimmed history between the system prompt and the problem", () => {
    const history = [
      { role: "user" as const, content: "上一题" },
      { role: "assistant" as const, content: "```py\nprint(1)\n```" },
    ];
    const request = buildScreenRequest({ mode: "meeting", profile, history, question: "q", pages: ["p"] });
    expect(request.messages.map((m) => m.role)).toEqual(["system", "user", "assistant", "user"]);
    expect(request.messages[1].content).toBe("<question>上一题</question>");
  });

  it("keeps the fixed lines of the rule texts", () => {
    expect(SCREEN_RULES.split("\n").slice(0, 2)).toEqual([
      "[RULES]",
      "候选人把屏幕截图发给你，截图里通常是编程题、SQL 题、系统设计题，或候选人正在写的代码。",
    ]);
    expect(LONG_PROBLEM_RULES.split("\n")[0]).toBe("[LONG PROBLEM]");
    for (const text of ["（截图里没有找到题目）", "**哈希表一次遍历，时间 O(n)、空间 O(n)**"]) expect(SCREEN_RULES).toContain(text);
    for (const text of [
      "（题目可能不完整：<缺什么>）",
      "(The problem may be incomplete: <what is missing>)",
      "**第 N 题：<结论>**",
      "**Question N: <answer>**",
    ])
      expect(LONG_PROBLEM_RULES).toContain(text);
  });
});

describe("isWrittenQuestion", () => {
  it.each([
    ["x".repeat(399), false],
    ["x".repeat(400), true],
    ["  " + "x".repeat(399) + "  ", false],
    [Array.from({ length: 8 }, (_, i) => `line ${i}`).join("\n"), true],
    [Array.from({ length: 7 }, (_, i) => `line ${i}`).join("\n\n\n"), false],
    ["看这段 ``` 代码", true],
    ["两个反引号 `` 不算", false],
  ])("%j -> %s", (text, written) => {
    expect(isWrittenQuestion(text)).toBe(written);
  });
});

type Plan = { text?: string; finish?: "stop" | "length"; error?: Error; gate?: Promise<void> };

/** A page reader model: answers each image by its plan and records how many read at once. */
function fakeVision(plans: Record<string, Plan>) {
  const calls: ChatRequest[] = [];
  let running = 0;
  let maxRunning = 0;
  async function* stream(request: ChatRequest): AsyncGenerator<string> {
    calls.push(request);
    const content = request.messages[0].content as { type: string; image_url?: { url: string } }[];
    const plan = plans[content[1].image_url!.url] ?? {};
    running += 1;
    maxRunning = Math.max(maxRunning, running);
    try {
      await (plan.gate ?? new Promise((r) => setTimeout(r, 1)));
      if (request.signal?.aborted) throw new DOMException("aborted", "AbortError");
      if (plan.error) throw plan.error;
      if (plan.text) yield plan.text;
      request.onFinish?.(plan.finish ?? "stop");
    } finally {
      running -= 1;
    }
  }
  return { stream, calls, maxRunning: () => maxRunning };
}

const target = { provider: "gemini" as const, model: "gemini-vision" };
const images = ["img1", "img2", "img3", "img4"];

describe("readPages", () => {
  it("reads pages two at a time into texts in page order, marking a page cut by the limit", async () => {
    const vision = fakeVision({ img1: { text: "一" }, img2: { text: "二", finish: "length" }, img3: { text: "三" }, img4: { text: "四" } });
    const progress: [number, number][] = [];
    const cache = new Map<string, string>();
    const texts = await readPages(images, {
      target,
      apiKey: "k",
      signal: new AbortController().signal,
      cache,
      onProgress: (done, total) => progress.push([done, total]),
      stream: vision.stream,
    });
    expect(texts).toEqual(["一", "二\n[...]", "三", "四"]);
    expect(vision.maxRunning()).toBe(2);
    expect(progress).toEqual([
      [0, 4],
      [1, 4],
      [2, 4],
      [3, 4],
      [4, 4],
    ]);
    const request = vision.calls[0];
    expect(request).toMatchObject({
      provider: "gemini",
      model: "gemini-vision",
      apiKey: "k",
      temperature: 0,
      maxTokens: 3000,
      idleTimeoutMs: 45000,
    });
    expect((request.messages[0].content as { text?: string }[])[0].text).toMatch(/^把这张截图里的题目内容逐字抄写出来，供后面解题使用。/);
    expect(cache.size).toBe(4);
  });

  it("fails with the first failed page after the running reads end; a retry reads only the missing pages", async () => {
    const cache = new Map<string, string>();
    const first = fakeVision({ img1: { text: "一" }, img2: { text: "  " }, img3: { text: "三" }, img4: { text: "四" } });
    const options = { target, apiKey: "k", signal: new AbortController().signal, cache };
    await expect(readPages(images, { ...options, stream: first.stream })).rejects.toThrow("第 2 页读取失败：没有读到内容");
    // No new page is taken once a failure is recorded.
    expect(first.calls.length).toBeLessThan(4);
    const readBefore = [...cache.keys()];

    const progress: [number, number][] = [];
    const second = fakeVision({ img2: { text: "二" }, img3: { text: "三" }, img4: { text: "四" } });
    const texts = await readPages(images, { ...options, stream: second.stream, onProgress: (d, t) => progress.push([d, t]) });
    expect(texts).toEqual(["一", "二", "三", "四"]);
    expect(second.calls.length).toBe(4 - readBefore.length);
    expect(progress[0]).toEqual([readBefore.length, 4]);
  });

  it("passes a cancellation on at once, without waiting for running reads", async () => {
    const controller = new AbortController();
    const never = new Promise<void>(() => undefined);
    const vision = fakeVision({ img1: { gate: never }, img2: { gate: never } });
    const reading = readPages(images, { target, apiKey: "k", signal: controller.signal, cache: new Map(), stream: vision.stream });
    controller.abort();
    await expect(reading).rejects.toMatchObject({ name: "AbortError" });
  });
});
