import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ChatMessage } from "../history";
import { setUiLanguage } from "../base/i18n";
import type { ChatRequest } from "../services/providers";
import { reviewLog } from "./log";
import { scriptedChat, type Step } from "./fakeChat";
import { analysisPrompt, generateAnalysisReview, summaryPrompt, type AnalysisReviewOptions } from ".";

beforeEach(() => {
  setUiLanguage("zh");
  vi.spyOn(reviewLog, "warn").mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

let id = 0;
const msg = (role: ChatMessage["role"], content: string): ChatMessage => ({ id: `m${++id}`, role, content });
const interview = (count: number) => ({
  messages: Array.from({ length: count }, (_, i) => [msg("user", `Q${i + 1}`), msg("assistant", `A${i + 1}`)]).flat(),
});

const indexesOf = (request: ChatRequest) =>
  [...String(request.messages[1].content).matchAll(/<question index="(\d+)">/g)].map((m) => Number(m[1]));

/** Analyses every question the request names. */
const analyse: Step = (request) =>
  JSON.stringify({
    items: indexesOf(request).map((index) => ({
      index,
      kind: "technical",
      difficulty: 3,
      intent: `intent ${index}`,
      key_points: ["kp"],
      follow_ups: [],
      resume_evidence: "",
      gap: index === 1 ? "no numbers" : "",
    })),
  });
const summary = JSON.stringify({
  overview: "overview",
  focus_areas: ["focus"],
  jd_covered: ["covered"],
  jd_not_covered: [],
  prep_list: ["prep"],
  material_gaps: [],
});

const profile = { jobDescription: "", resume: "", projectNotes: "" };

function options(steps: Step[], extra: Partial<AnalysisReviewOptions> = {}) {
  const fake = scriptedChat(steps);
  const progress: [number, number][] = [];
  const opts: AnalysisReviewOptions = {
    provider: "openai",
    model: "gpt-x",
    apiKey: "sk",
    profile,
    onProgress: (done, total) => progress.push([done, total]),
    streamChat: fake.chat,
    ...extra,
  };
  return { fake, progress, opts };
}

describe("generateAnalysisReview", () => {
  it("analyses 5 questions in batches of 2, 2 and 1, then summarises", async () => {
    const { fake, progress, opts } = options([analyse, analyse, analyse, summary]);
    const report = await generateAnalysisReview(interview(5), opts);

    expect(fake.requests.map(indexesOf)).toEqual([[1, 2], [3, 4], [5], []]);
    expect(progress).toEqual([
      [0, 4],
      [1, 4],
      [2, 4],
      [3, 4],
      [4, 4],
    ]);
    expect(fake.requests.map((r) => r.messages[0].content)).toEqual([
      analysisPrompt(),
      analysisPrompt(),
      analysisPrompt(),
      summaryPrompt(),
    ]);
    expect(fake.requests.every((r) => r.headers === undefined && r.model === "gpt-x" && r.maxTokens === 800)).toBe(true);
    expect(report).toMatchObject({
      version: 1,
      kind: "analysis",
      provider: "openai",
      model: "gpt-x",
      questionCount: 5,
      hasJobDescription: false,
      summary: { overview: "overview", jdCovered: [], prepList: ["prep"] },
    });
    expect(report.questions.map((q) => [q.index, q.question, q.analyzed])).toEqual([
      [1, "Q1", true],
      [2, "Q2", true],
      [3, "Q3", true],
      [4, "Q4", true],
      [5, "Q5", true],
    ]);
  });

  it("writes the batch and summary user texts", async () => {
    const conversation = {
      messages: [msg("user", "Why us?"), msg("assistant", "x".repeat(601)), msg("user", "Design a cache")],
    };
    const { fake, opts } = options([analyse, summary], {
      profile: { jobDescription: "Backend", resume: "", projectNotes: "" },
    });
    const report = await generateAnalysisReview(conversation, opts);

    expect(report.hasJobDescription).toBe(true);
    expect(report.summary.jdCovered).toEqual(["covered"]);
    expect(fake.requests[0].messages[1].content).toBe(
      "<jd>\nBackend\n</jd>\n\n" +
        `<question index="1">Why us?</question>\n<suggested_answer>${"x".repeat(600)}…</suggested_answer>\n\n` +
        '<question index="2">Design a cache</question>\n<suggested_answer>（无）</suggested_answer>',
    );
    expect(fake.requests[1].messages[1].content).toBe(
      "<jd>\nBackend\n</jd>\n\n<analysis>\n" +
        "Q1 [technical, 难度 3] Why us?\n考察：intent 1\n缺少素材：no numbers\n\n" +
        "Q2 [technical, 难度 3] Design a cache\n考察：intent 2\n</analysis>",
    );
  });

  it("marks a failed batch not analyzed and leaves it out of the summary", async () => {
    const { fake, opts } = options([analyse, new Error("down"), new Error("down again"), analyse, summary]);
    const report = await generateAnalysisReview(interview(5), opts);

    expect(report.questions.map((q) => q.analyzed)).toEqual([true, true, false, false, true]);
    expect(report.questions[2]).toEqual({
      index: 3,
      question: "Q3",
      kind: "other",
      difficulty: 2,
      intent: "",
      keyPoints: [],
      followUps: [],
      resumeEvidence: "",
      gap: "",
      analyzed: false,
    });
    const summaryText = String(fake.requests[4].messages[1].content);
    expect(summaryText).toContain("Q5 [");
    expect(summaryText).not.toContain("Q3 [");
  });

  it("fails with the first error as the cause when nothing was analyzed", async () => {
    const { fake, opts } = options([new Error("first"), new Error("second"), new Error("third"), new Error("fourth")]);
    await expect(generateAnalysisReview(interview(4), opts)).rejects.toThrow("分析失败，请稍后重试或换一个模型（原因：second）");
    expect(fake.remaining()).toBe(0);
  });

  it("fails without a cause when every reply stayed unparseable", async () => {
    setUiLanguage("en");
    const { opts } = options(["junk", "junk"]);
    await expect(generateAnalysisReview(interview(1), opts)).rejects.toThrow(/^Analysis failed\. Try again later or switch models$/);
  });

  it.each([
    ["stays unparseable", ["{}", '{"overview": "o"}']],
    ["fails twice", [new Error("HTTP 502 from provider"), new Error("HTTP 503 from provider")]],
    ["fails, then is unparseable", [new Error("HTTP 502 from provider"), "not json"]],
  ])("fails with the summary text alone when the summary %s", async (_, summarySteps) => {
    const { fake, progress, opts } = options([analyse, ...summarySteps]);
    await expect(generateAnalysisReview(interview(2), opts)).rejects.toThrow(/^汇总失败，请稍后重试或换一个模型$/);
    expect(progress.at(-1)).toEqual([1, 2]);
    expect(fake.remaining()).toBe(0);
  });

  it.each([
    ["zh", "这场面试还没有记录到问题，无法生成报告"],
    ["en", "No questions were recorded in this interview, so there is nothing to report"],
  ] as const)("refuses a conversation without questions (%s)", async (language, message) => {
    setUiLanguage(language);
    const { fake, opts } = options([]);
    await expect(generateAnalysisReview({ messages: [msg("assistant", "hello")] }, opts)).rejects.toThrow(message);
    expect(fake.requests).toHaveLength(0);
  });

  it("ends with the cancellation and sends nothing more", async () => {
    const controller = new AbortController();
    const abortError = Object.assign(new Error("aborted"), { name: "AbortError" });
    const { fake, opts } = options(
      [
        () => {
          controller.abort();
          return abortError;
        },
        analyse,
        summary,
      ],
      { signal: controller.signal },
    );
    await expect(generateAnalysisReview(interview(3), opts)).rejects.toBe(abortError);
    expect(fake.requests).toHaveLength(1);
  });

  it("keeps two batches in flight for the hosted provider and one otherwise", async () => {
    for (const [provider, peak] of [
      ["zorv", 2],
      ["openai", 1],
    ] as const) {
      let inFlight = 0;
      let seen = 0;
      const slow: Step = async (request) => {
        inFlight++;
        seen = Math.max(seen, inFlight);
        await new Promise((r) => setTimeout(r, 5));
        inFlight--;
        return (analyse as (r: ChatRequest) => string)(request);
      };
      const { opts } = options([slow, slow, slow, summary], { provider });
      await generateAnalysisReview(interview(6), opts);
      expect(seen).toBe(peak);
    }
  });
});
