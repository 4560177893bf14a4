import { describe, expect, it, vi } from "vitest";
import { fallbackQuestions } from "./fallbackQuestions";
import { generateMockQuestions } from "./generateQuestions";
import { parseMockQuestions } from "./parseQuestions";
import { questionBank } from "./questionBank";
import { mockQuestionPrompt } from "./questionPrompt";
import { library, questionsReply, routedChat } from "./fakeMock.testutil";

const eight = (n: number) => Array.from({ length: n }, (_, i) => `Question number ${i + 1}?`);

describe("parseMockQuestions", () => {
  it.each([
    { name: "4 usable of 8 are enough", text: questionsReply(eight(4)), count: 8, expected: eight(4) },
    { name: "3 usable of 8 are too few", text: questionsReply(eight(3)), count: 8, expected: undefined },
    { name: "2 of 3 are enough", text: questionsReply(eight(2)), count: 3, expected: eight(2) },
    { name: "more than count are cut", text: questionsReply(eight(6)), count: 5, expected: eight(5) },
    {
      name: "plain strings, trimmed; 3 characters dropped, 4 kept; kind ignored",
      text: JSON.stringify({ questions: ["  abc ", " abcd ", { question: "为什么选我们", kind: "nonsense" }, { question: 7 }, null] }),
      count: 3,
      expected: ["abcd", "为什么选我们"],
    },
    { name: "wrapped in prose", text: "Sure!\n```json\n" + questionsReply(eight(3)) + "\n```", count: 3, expected: eight(3) },
    { name: "questions not an array", text: '{"questions": "one, two"}', count: 3, expected: undefined },
    { name: "not JSON", text: "I cannot do that.", count: 3, expected: undefined },
  ])("$name", ({ text, count, expected }) => {
    expect(parseMockQuestions(text, count)).toEqual(expected);
  });
});

describe("questionBank", () => {
  const libs = [
    library("a", "A", [
      ["  Q1 ", ""],
      ["   ", ""],
      ["Q2", ""],
    ]),
    library(
      "b",
      "B",
      Array.from({ length: 12 }, (_, i) => [`B${i}`, ""] as [string, string]),
    ),
    library("c", "Off", [["never", ""]]),
  ];

  it("is empty when the profile enables no library", () => {
    expect(questionBank([], libs, Math.random)).toEqual([]);
  });

  it("takes trimmed non-empty questions of the enabled libraries only, at most 12", () => {
    const bank = questionBank(["a", "b"], libs, Math.random);
    expect(bank).toHaveLength(12);
    expect(new Set(bank).size).toBe(12);
    for (const q of bank) expect(["Q1", "Q2", ...Array.from({ length: 12 }, (_, i) => `B${i}`)]).toContain(q);
  });

  it("shuffles Fisher–Yates from the last position down, swapping with random 0..i", () => {
    // random 0 always swaps position i with 0: [a,b,c,d] -> [b,c,d,a]
    const one = [
      library("x", "X", [
        ["a1", ""],
        ["b1", ""],
        ["c1", ""],
        ["d1", ""],
      ]),
    ];
    expect(questionBank(["x"], one, () => 0)).toEqual(["b1", "c1", "d1", "a1"]);
    // random just below 1 swaps each position with itself
    expect(questionBank(["x"], one, () => 0.999)).toEqual(["a1", "b1", "c1", "d1"]);
  });
});

describe("mockQuestionPrompt", () => {
  const blank = { resume: "", jobDescription: "", projectNotes: "" };

  it("without a bank has no bank bullet and no bank tag", () => {
    const { system, user } = mockQuestionPrompt(blank, { count: 5, focus: "mixed", language: "zh" }, []);
    expect(system).not.toContain("题库");
    expect(user).toBe("（候选人没有提供资料）");
    expect(system.split("\n")).toEqual([
      "你是经验丰富的面试官，要给候选人做一场模拟面试。根据候选人的简历和目标岗位 JD 出题。",
      "要求：",
      "- 出 5 道题，类型：行为题、项目经历题、与岗位相关的技术题混合，第一题是自我介绍。",
      expect.stringContaining("每题不超过 60 字"),
      expect.stringContaining("软件工程师"),
      "- 题目用简体中文，口语化，像面试官当面问的那样。",
      "只输出一个 JSON 对象，不要输出其他内容：",
      '{"questions": [{"question": "题目", "kind": "behavioral|project|technical|system-design|motivation|other"}]}',
    ]);
  });

  it("tags the non-blank profile parts in order, cut to 2500, and appends the bank", () => {
    const profile = { resume: " R ", jobDescription: "x".repeat(2600), projectNotes: "  " };
    const { system, user } = mockQuestionPrompt(profile, { count: 8, focus: "technical", language: "en" }, ["B1", "y".repeat(250)]);
    expect(system).toContain("- 出 8 道题，类型：与 JD 和简历技术栈相关的技术题（原理、场景、取舍），可以有一道系统设计题。");
    expect(system).toContain("<题库>");
    expect(system).toContain("- Write every question in natural spoken English, as an interviewer would ask it.");
    expect(user).toBe(
      `<简历>\nR\n</简历>\n<目标岗位 JD>\n${"x".repeat(2500)}…\n</目标岗位 JD>\n<题库>\n- B1\n- ${"y".repeat(200)}…\n</题库>`,
    );
  });
});

describe("generateMockQuestions", () => {
  const prompt = { system: "S", user: "U" };
  const run = (generation: Parameters<typeof routedChat>[0], apiKey = "k", count = 8, controller = new AbortController()) => {
    const chat = routedChat(generation);
    const log = { debug: vi.fn(), info: vi.fn(), warn: vi.fn(), error: vi.fn() };
    const result = generateMockQuestions(prompt, {
      provider: "deepseek",
      model: "m",
      apiKey,
      count,
      signal: controller.signal,
      streamChat: chat.streamChat,
      log,
    });
    return { result, chat, log, controller };
  };

  it("asks once for JSON at temperature 0.2 with 800 tokens and uses 4 of 8", async () => {
    const { result, chat } = run([questionsReply(eight(4))]);
    expect(await result).toEqual({ questions: eight(4) });
    expect(chat.requests).toHaveLength(1);
    expect(chat.requests[0]).toMatchObject({
      provider: "deepseek",
      model: "m",
      apiKey: "k",
      temperature: 0.2,
      maxTokens: 800,
      json: true,
      messages: [
        { role: "system", content: "S" },
        { role: "user", content: "U" },
      ],
    });
  });

  it("tries a second time after 3 of 8, then gives up for the built-in set", async () => {
    const { result, chat } = run([questionsReply(eight(3)), questionsReply(eight(3))]);
    expect(await result).toEqual({ questions: undefined });
    expect(chat.requests).toHaveLength(2);
  });

  it("asks nothing without a chat key", async () => {
    const { result, chat } = run([], "");
    expect(await result).toEqual({ questions: undefined });
    expect(chat.requests).toHaveLength(0);
  });

  it("logs a failure and falls back", async () => {
    const { result, log } = run([new Error("boom"), new Error("boom again")]);
    expect(await result).toEqual({ questions: undefined });
    expect(log.warn).toHaveBeenCalledWith("Mock question generation failed", { error: "boom again" });
  });

  it("reports a cancellation as such, without a warning", async () => {
    const controller = new AbortController();
    const { result, log } = run(
      [
        () =>
          // eslint-disable-next-line require-yield -- a stream that fails before its first piece
          (async function* () {
            controller.abort();
            throw new DOMException("The operation was aborted.", "AbortError");
          })(),
      ],
      "k",
      8,
      controller,
    );
    expect(await result).toBe("cancelled");
    expect(log.warn).not.toHaveBeenCalled();
  });
});

describe("fallbackQuestions", () => {
  it("takes the first count of the set for language and focus", () => {
    expect(fallbackQuestions("zh", "technical", 3)).toEqual([
      "讲讲你最熟悉的技术栈，你是怎么用它解决实际问题的？",
      "数据库的索引是怎么工作的？什么情况下索引会失效？",
      "如果线上接口突然变慢，你会怎么排查？",
    ]);
    expect(fallbackQuestions("en", "behavioral", 8)[7]).toBe("Where do you see yourself in three years?");
  });
});
