import { beforeEach, describe, expect, it } from "vitest";
import { ENGLISH_RETRY_SENTENCE } from "..";
import { QuotaExhaustedError } from "../../services/cloud";
import { setUiLanguage } from "../../base/i18n";
import { BusyError, StallError, contentText } from "../../services/providers";
import { CONTINUE_INSTRUCTION } from "./texts";
import type { ChatDeps, ChatOptions, SendOptions } from "./types";
import { makeEngine, recordingHooks, settle } from "./fakeChat.testutil";

beforeEach(() => setUiLanguage("zh"));

const contents = (engine: ReturnType<typeof makeEngine>["engine"]) => engine.getState().messages.map((m) => `${m.role}:${m.content}`);

describe("streaming an answer", () => {
  it("streams pieces into the answer, calls the hooks once and clears the flags at the end", async () => {
    const { engine, model, clock, logs } = makeEngine();
    const { calls, hooks } = recordingHooks();
    model.plans.push({ pieces: ["Hel", "lo"] });
    const done = engine.sendMessage("  hi\u200B there\u0007 ", { hooks });
    expect(engine.getState()).toMatchObject({ isLoading: true, isStreaming: true });
    expect(contents(engine)).toEqual(["user:hi there", "assistant:"]);
    clock.now = 5;
    expect(await done).toBe(true);
    expect(contents(engine)).toEqual(["user:hi there", "assistant:Hello"]);
    expect(engine.getState()).toMatchObject({ isLoading: false, isStreaming: false, failure: null });
    expect(calls).toEqual(["first@5", "done@5"]);
    expect(model.requests[0]).toMatchObject({ provider: "deepseek", model: "deepseek-chat", apiKey: "key-deepseek", idleTimeoutMs: 30000 });
    expect(logs.map((l) => l.message)).toEqual(["Sending message", "Message completed"]);
    expect(logs[0].data).toEqual({ messageLength: 8, mode: "general", model: "deepseek-chat" });
    expect(engine.getState().messages[0].id).toMatch(/^user-/);
    expect(engine.getState().messages[1].id).toMatch(/^assistant-/);
  });

  it("sends the earlier messages as history", async () => {
    const { engine, model } = makeEngine();
    model.plans.push({ pieces: ["A1"] }, { pieces: ["A2"] });
    await engine.sendMessage("Q1");
    await engine.sendMessage("Q2");
    expect(model.requests[1].messages.slice(1).map((m) => [m.role, m.content])).toEqual([
      ["user", "Q1"],
      ["assistant", "A1"],
      ["user", "Q2"],
    ]);
  });
});

describe("continuing after a length cut", () => {
  it.each([
    {
      name: "inside a code block: twice at most, a repeated opening fence dropped",
      options: {},
      plans: [
        { pieces: ["Intro\n```python\n", "def f():\n"], finish: "length" as const },
        { pieces: ["``", "`py", "thon\n", "    x = 1\n"], finish: "length" as const },
        { pieces: ["    return x\n"], finish: "length" as const },
        { pieces: ["never asked"] },
      ],
      requests: 3,
      content: "Intro\n```python\ndef f():\n    x = 1\n    return x\n",
    },
    {
      name: "plain text outside a code block: not continued",
      options: {},
      plans: [{ pieces: ["Plain text"], finish: "length" as const }, { pieces: ["more"] }],
      requests: 1,
      content: "Plain text",
    },
    {
      name: "plain text of a written question: continued",
      options: { written: true },
      plans: [{ pieces: ["Part one"], finish: "length" as const }, { pieces: [" and two"] }],
      requests: 2,
      content: "Part one and two",
    },
    {
      name: "a fence without a language tag at the start of a continuation is kept",
      options: {},
      plans: [{ pieces: ["```js\nlet a;\n"], finish: "length" as const }, { pieces: ["```\nDone"] }],
      requests: 2,
      content: "```js\nlet a;\n```\nDone",
    },
  ])("$name", async ({ options, plans, requests, content }) => {
    const { engine, model, logs } = makeEngine();
    model.plans.push(...plans);
    expect(await engine.sendMessage("question", options)).toBe(true);
    expect(model.requests).toHaveLength(requests);
    expect(engine.getLastAssistantMessage()?.content).toBe(content);
    if (requests > 1) {
      const last = model.requests[1].messages;
      expect(last.slice(-2)).toEqual([
        { role: "assistant", content: plans[0].pieces.join("") },
        { role: "user", content: CONTINUE_INSTRUCTION },
      ]);
      expect(logs.filter((l) => l.message === "Answer hit the length limit, continuing").map((l) => l.data)).toEqual(
        Array.from({ length: requests - 1 }, (_, i) => ({ round: i + 1 })),
      );
    }
  });

  it("uses the exact continuation instruction", () => {
    expect(CONTINUE_INSTRUCTION).toBe(
      "上面的回答因为长度限制被截断了。从截断的那个字符接着往下写：不要重复已经写过的内容，不要加任何说明；如果停在代码块中间，直接续写代码，不要重新输出 ```。Continue in the same language.",
    );
  });
});

describe("stopping and replacing", () => {
  it.each([
    { lang: "zh" as const, pieces: ["部分"], after: ["user:q", "assistant:部分\n_（已中断）_"] },
    { lang: "en" as const, pieces: ["Part"], after: ["user:q", "assistant:Part\n_(interrupted)_"] },
    { lang: "zh" as const, pieces: [], after: ["user:q"] },
  ])("stop in $lang after $pieces.length pieces", async ({ lang, pieces, after }) => {
    setUiLanguage(lang);
    const { engine, model, logs } = makeEngine();
    model.plans.push({ pieces, hang: true });
    const done = engine.sendMessage("q");
    await settle();
    engine.stopGeneration();
    expect(await done).toBe(true);
    expect(contents(engine)).toEqual(after);
    expect(engine.getState()).toMatchObject({ isLoading: false, isStreaming: false, failure: null });
    expect(logs.some((l) => l.message === "Generation interrupted")).toBe(true);
  });

  it("a new question aborts the visible answer, which keeps its marker", async () => {
    const { engine, model } = makeEngine();
    model.plans.push({ pieces: ["first"], hang: true }, { pieces: ["second"] });
    const first = engine.sendMessage("q1");
    await settle();
    const second = engine.sendMessage("q2");
    expect(await first).toBe(true);
    expect(await second).toBe(true);
    expect(contents(engine)).toEqual(["user:q1", "assistant:first\n_（已中断）_", "user:q2", "assistant:second"]);
    expect(engine.getState().isStreaming).toBe(false);
  });

  it("retractLast removes the last question and answer without a marker", async () => {
    const { engine, model, logs } = makeEngine();
    model.plans.push({ pieces: ["A1"] }, { pieces: ["partial"], hang: true });
    await engine.sendMessage("q1");
    const done = engine.sendMessage("q2");
    await settle();
    engine.retractLast();
    await done;
    expect(contents(engine)).toEqual(["user:q1", "assistant:A1"]);
    expect(engine.getState().isStreaming).toBe(false);
    expect(logs.some((l) => l.message === "Retracted last answer")).toBe(true);
  });

  it("clearMessages aborts the visible answer and every speculation", async () => {
    const { engine, model } = makeEngine();
    model.plans.push({ hang: true }, { hang: true });
    engine.sendMessage("q1");
    engine.speculate("q2");
    engine.clearMessages();
    await settle();
    expect(model.requests.every((r) => r.signal!.aborted)).toBe(true);
    expect(engine.getState()).toMatchObject({ messages: [], isLoading: false });
  });
});

describe("speculative answers", () => {
  it("a speculation that finished before being revealed is shown complete at once, with both hooks", async () => {
    const { engine, model, clock } = makeEngine();
    const { calls, hooks } = recordingHooks();
    model.plans.push({ pieces: ["ready"] });
    const id = engine.speculate("q", hooks)!;
    await settle();
    expect(engine.getState().messages).toEqual([]);
    expect(calls).toEqual([]);
    clock.now = 7;
    expect(engine.revealSpeculation(id, "shown question")).toBe(true);
    expect(contents(engine)).toEqual(["user:shown question", "assistant:ready"]);
    expect(calls).toEqual(["first@7", "done@7"]);
    expect(engine.getState().isStreaming).toBe(false);
    expect(engine.revealSpeculation(id)).toBe(false);
  });

  it("a revealed speculation streams the rest into view", async () => {
    const { engine, model } = makeEngine();
    const { calls, hooks } = recordingHooks();
    model.plans.push({ pieces: ["a", "b", "c"] });
    const id = engine.speculate("q", hooks)!;
    await new Promise((r) => setTimeout(r, 0));
    engine.revealSpeculation(id);
    expect(engine.getState().isStreaming).toBe(true);
    await settle();
    expect(contents(engine)).toEqual(["user:q", "assistant:abc"]);
    expect(calls.map((c) => c.split("@")[0])).toEqual(["first", "done"]);
  });

  it("a cancelled speculation is aborted and never shown; a failed one only logs", async () => {
    const { engine, model, logs } = makeEngine();
    model.plans.push({ hang: true }, { error: new Error("boom") });
    const cancelled = engine.speculate("q1")!;
    const failed = engine.speculate("q2")!;
    engine.cancelSpeculation(cancelled);
    await settle();
    expect(model.requests[0].signal!.aborted).toBe(true);
    expect(engine.revealSpeculation(cancelled)).toBe(false);
    expect(engine.revealSpeculation(failed)).toBe(false);
    expect(engine.getState()).toMatchObject({ messages: [], failure: null });
    expect(logs).toContainEqual({ level: "warn", message: "Speculative generation failed", data: { message: "boom" } });
  });
});

describe("turn ids of live answers", () => {
  it("the answer shown for a turn carries its id through a reveal and a retry, and leaves with the answer", async () => {
    const { engine, model } = makeEngine();
    model.plans.push({ pieces: ["early"] }, { pieces: ["half"], error: new Error("down") }, { pieces: ["whole"] }, { hang: true });
    const turns = () => {
      const { messages, answerTurns } = engine.getState();
      return messages.filter((m) => m.role === "assistant").map((m) => answerTurns[m.id]);
    };

    const speculation = engine.speculate("q1", undefined, 1)!;
    await settle();
    engine.revealSpeculation(speculation);
    await engine.sendMessage("q2", { turnId: 2 });
    expect(turns()).toEqual([1, 2]);
    expect(await engine.retryFailed()).toBe(true);
    expect(turns()).toEqual([1, 2]);

    // A typed question belongs to no turn; a retracted answer takes its turn id with it.
    void engine.sendMessage("typed");
    expect(turns()).toEqual([1, 2, undefined]);
    engine.retractLast();
    void engine.sendMessage("q3", { turnId: 3 });
    engine.retractLast();
    expect(Object.values(engine.getState().answerTurns)).toEqual([1, 2]);
    engine.clearMessages();
    expect(engine.getState().answerTurns).toEqual({});
  });
});

describe("send rate", () => {
  it("refuses the 21st send within a minute with the wait; revealing a speculation counts", async () => {
    const { engine, model, clock, errors } = makeEngine();
    for (let i = 0; i < 19; i++) {
      model.plans.push({ pieces: ["a"] });
      await engine.sendMessage(`q${i}`);
      clock.now += 1000;
    }
    model.plans.push({ pieces: ["s"] });
    const id = engine.speculate("speculated")!;
    expect(engine.revealSpeculation(id)).toBe(true);
    await settle();
    clock.now = 1_000_000 + 30_500;
    expect(await engine.sendMessage("one too many")).toBe(false);
    expect(errors).toEqual(["发送太频繁，请等待 30 秒后再试"]);
    clock.now = 1_000_000 + 60_000;
    model.plans.push({ pieces: ["ok"] });
    expect(await engine.sendMessage("allowed again")).toBe(true);
  });
});

interface Refusal {
  name: string;
  input: string;
  options: SendOptions;
  deps: Partial<ChatDeps>;
  chat?: Partial<ChatOptions>;
  error: string;
}

describe("refusals before the request", () => {
  it.each<Refusal>([
    { name: "empty", input: "  \n ", options: {}, deps: {}, error: "消息不能为空" },
    { name: "too long", input: "x".repeat(20001), options: {}, deps: {}, error: "消息太长（最多 20000 个字符，当前 20001 个字符）" },
    {
      name: "no vision model",
      input: "solve",
      options: { images: ["data:A"] },
      deps: { pickVisionTarget: () => undefined },
      error: "当前没有能识别图片的模型：登录 Zorv 云，或在设置中配置 Gemini 的 API Key",
    },
    { name: "no key", input: "q", options: {}, deps: { readSecret: () => "" }, error: "还没有配置 DeepSeek 的 API Key，请在设置中填写" },
    {
      name: "cloud session still restoring",
      input: "q",
      options: {},
      deps: { readSecret: () => "", isRestoringSession: () => true },
      chat: { provider: "zorv" as const, model: "zorv-answer" },
      error: "正在恢复 Zorv 云登录，请检查网络，稍后再试",
    },
  ])("$name", async ({ input, options, deps, chat, error }) => {
    const { engine, model, errors } = makeEngine(chat ?? {}, deps);
    expect(await engine.sendMessage(input, options)).toBe(false);
    expect(errors).toEqual([error]);
    expect(engine.getState().messages).toEqual([]);
    expect(model.requests).toEqual([]);
  });

  it("the English texts", async () => {
    setUiLanguage("en");
    const { engine, errors } = makeEngine({}, { readSecret: () => "" });
    await engine.sendMessage("x".repeat(20001));
    await engine.sendMessage("q");
    expect(errors).toEqual([
      "Message is too long (max 20000 characters, currently 20001)",
      "No API key for DeepSeek yet. Add one in Settings",
    ]);
  });
});

describe("failures", () => {
  it.each([
    {
      name: "provider error after text",
      plan: { pieces: ["half"], error: new Error("DeepSeek 服务器错误（500），请稍后重试") },
      failure: { message: "DeepSeek 服务器错误（500），请稍后重试", partial: true },
      after: ["user:q", "assistant:half\n_（已中断）_"],
    },
    {
      name: "stall before text",
      plan: { error: new StallError() },
      failure: { message: new StallError().message, partial: false },
      after: ["user:q"],
    },
    { name: "busy", plan: { error: new BusyError() }, failure: { message: new BusyError().message, partial: false }, after: ["user:q"] },
    {
      name: "cloud quota",
      plan: { error: new QuotaExhaustedError() },
      failure: { message: new QuotaExhaustedError().message, partial: false },
      after: ["user:q"],
    },
    {
      name: "an error without a message",
      plan: { error: new Error("") },
      failure: { message: "发送失败，请重试", partial: false },
      after: ["user:q"],
    },
  ])("$name ends as a failure with plain text", async ({ plan, failure, after }) => {
    const { engine, model, logs } = makeEngine();
    model.plans.push(plan);
    expect(await engine.sendMessage("q")).toBe(false);
    expect(engine.getState()).toMatchObject({ failure, isLoading: false, isStreaming: false });
    expect(contents(engine)).toEqual(after);
    expect(logs.some((l) => l.level === "error" && l.message === "Failed to send message")).toBe(true);
    engine.dismissFailure();
    expect(engine.getState().failure).toBeNull();
  });

  it("retryFailed replaces the failed attempt with a new answer to the same question", async () => {
    const { engine, model } = makeEngine();
    model.plans.push({ pieces: ["A1"] }, { pieces: ["half"], error: new Error("down") }, { pieces: ["whole"] });
    await engine.sendMessage("q1");
    await engine.sendMessage("q2", { displayQuestion: "shown q2" });
    expect(await engine.retryFailed()).toBe(true);
    expect(contents(engine)).toEqual(["user:q1", "assistant:A1", "user:shown q2", "assistant:whole"]);
    expect(engine.getState().failure).toBeNull();
    expect(await engine.retryFailed()).toBe(false);
  });

  it("a refused retry puts the list back", async () => {
    let key = "k";
    const { engine, model, errors } = makeEngine({}, { readSecret: () => key });
    model.plans.push({ error: new Error("down") });
    await engine.sendMessage("q");
    key = "";
    expect(await engine.retryFailed()).toBe(false);
    expect(contents(engine)).toEqual(["user:q"]);
    expect(errors).toHaveLength(1);
  });
});

describe("English questions in a live scenario", () => {
  it("asks once more in English when the answer starts in Chinese; a second Chinese start is shown", async () => {
    const { engine, model, logs } = makeEngine({ mode: "interview" });
    model.plans.push({ pieces: ["这是", "一个中文的回答"] }, { pieces: ["还是中文回答", "。"] });
    expect(await engine.sendMessage("What is a hash map?")).toBe(true);
    expect(model.requests).toHaveLength(2);
    expect(model.requests[0].signal!.aborted).toBe(true);
    const retry = model.requests[1].messages;
    expect(contentText(retry[0].content).endsWith(ENGLISH_RETRY_SENTENCE)).toBe(true);
    expect(contentText(retry.at(-1)!.content).endsWith("\n" + ENGLISH_RETRY_SENTENCE)).toBe(true);
    expect(engine.getLastAssistantMessage()?.content).toBe("还是中文回答。");
    expect(logs.filter((l) => l.message === "English question answered in Chinese, retrying in English")).toHaveLength(1);
  });

  it("an English start is released once decided", async () => {
    const { engine, model } = makeEngine({ mode: "meeting" });
    model.plans.push({ pieces: ["Sure, ", "a hash map stores keys and values."] });
    await engine.sendMessage("What is a hash map?");
    expect(model.requests).toHaveLength(1);
    expect(engine.getLastAssistantMessage()?.content).toBe("Sure, a hash map stores keys and values.");
  });

  it("a short answer that never decides is shown at the end", async () => {
    const { engine, model } = makeEngine({ mode: "interview" });
    model.plans.push({ pieces: ["Yes."] });
    await engine.sendMessage("Is it O(1)?");
    expect(engine.getLastAssistantMessage()?.content).toBe("Yes.");
  });
});

describe("screenshots and written problems", () => {
  const four = ["data:1", "data:2", "data:3", "data:4"];

  it("reads four pages two at a time, solves them in one text request, and a retry reads only the missing ones", async () => {
    const { engine, model } = makeEngine({ mode: "interview" });
    const readings: unknown[] = [];
    engine.subscribe(() => readings.push(engine.getState().reading));
    // Page readings come first (two at a time, in page order), then the solving request.
    model.plans.push({ pieces: ["P1"] }, { pieces: ["P2"] }, { pieces: ["P3"] }, { error: new Error("超时") });
    expect(await engine.sendMessage("解答截图中的题目", { images: four })).toBe(false);
    expect(engine.getState().failure?.message).toBe("第 4 页读取失败：超时");
    expect(model.requests.every((r) => r.provider === "gemini" && r.idleTimeoutMs === 45000)).toBe(true);

    model.plans.push({ pieces: ["P4"] }, { pieces: ["解法"] });
    const before = model.requests.length;
    expect(await engine.retryFailed()).toBe(true);
    const retried = model.requests.slice(before);
    expect(retried).toHaveLength(2);
    const solve = retried[1];
    expect(solve).toMatchObject({ provider: "gemini", model: "gemini-vision", maxTokens: 4000, temperature: 0.2, idleTimeoutMs: 60000 });
    expect(solve.messages.at(-1)!.content).toBe(
      "<question>解答截图中的题目</question>" +
        ["P1", "P2", "P3", "P4"].map((p, i) => `\n<page n="${i + 1}" of="4">\n${p}\n</page>`).join(""),
    );
    expect(contents(engine)).toEqual(["user:解答截图中的题目", "assistant:解法"]);
    expect(readings).toContainEqual({ done: 3, total: 4 });
    expect(readings).toContainEqual({ done: 4, total: 4 });
    expect(engine.getState().reading).toBeNull();
  });

  it("sends up to three screenshots as images to the vision model", async () => {
    const { engine, model } = makeEngine({ mode: "meeting" });
    model.plans.push({ pieces: ["ok"] });
    await engine.sendMessage("解答截图中的题目", { images: ["data:1", "data:2"] });
    expect(model.requests).toHaveLength(1);
    const parts = model.requests[0].messages.at(-1)!.content as { type: string }[];
    expect(parts.map((p) => p.type)).toEqual(["text", "text", "image_url", "text", "image_url"]);
  });

  it.each([
    { provider: "deepseek" as const, model: "deepseek-chat", target: "deepseek" },
    { provider: "zorv" as const, model: "zorv-answer", target: "gemini" },
  ])(
    "a written interview problem with $provider is solved with the screenshot prompts by $target",
    async ({ provider, model: chatModel, target }) => {
      const { engine, model } = makeEngine({ mode: "interview", provider, model: chatModel });
      model.plans.push({ pieces: ["ok"] });
      const problem = Array.from({ length: 8 }, (_, i) => `line ${i}`).join("\n");
      await engine.sendMessage(problem, { written: true });
      const request = model.requests[0];
      expect(request.provider).toBe(target);
      expect(contentText(request.messages[0].content)).toContain("[LONG PROBLEM]");
      expect(request.messages.at(-1)!.content).toBe(`<question>${problem}</question>`);
      expect(request.idleTimeoutMs).toBe(60000);
    },
  );
});

describe("copying", () => {
  it("reports a refused clipboard through onError", async () => {
    const { engine, errors, logs } = makeEngine({}, { writeClipboard: () => Promise.reject(new Error("denied")) });
    expect(await engine.copyMessage("text")).toBe(false);
    expect(errors).toEqual(["复制失败"]);
    expect(logs.some((l) => l.level === "error" && l.message === "Failed to copy message")).toBe(true);
  });
});
