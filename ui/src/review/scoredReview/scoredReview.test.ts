import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { Conversation } from "../../history";
import { setUiLanguage } from "../../base/i18n";
import type { ChatRequest } from "../../services/providers";
import { assembleScoredReport } from "./assemble";
import { generateScoredReview, type ScoredReviewOptions } from "./generate";
import { buildItems } from "./items";
import { looksLikePoorTranscript, quoteFoundIn } from "./matching";
import { parseScoredBatch, parseScoredSummary } from "./parse";
import type { QuestionScore, ScoredSummary, ScoringItem } from "./types";

const KEYS = ["addressing", "specificity", "depth", "fit", "communication"] as const;

/** An interview: question i is committed at (i+1)·100 s, its answer entries follow a second apart. */
function interview(questions: { q: string; answers: string[] }[], messages: Conversation["messages"] = []): Conversation {
  const questionLog = questions.map((x, i) => ({
    turnId: i + 1,
    question: x.q,
    text: x.q,
    committedAt: (i + 1) * 100_000,
    ignored: false,
  }));
  const transcript = questions.flatMap((x, i) =>
    x.answers.map((text, j) => ({
      source: "self" as const,
      tsStart: (i + 1) * 100_000 + (j + 1) * 1000,
      tsEnd: (i + 1) * 100_000 + (j + 1) * 1000 + 900,
      text,
    })),
  );
  return {
    id: "conv-1",
    title: "t",
    mode: "general" as Conversation["mode"],
    messages,
    createdAt: 0,
    updatedAt: 0,
    transcript,
    questionLog,
  };
}

function item(question: string, answers: string[], index = 1): ScoringItem {
  return buildItems(interview([{ q: question, answers }])).map((it) => ({ ...it, index }))[0];
}

function scores(values: number[]) {
  return Object.fromEntries(KEYS.map((k, i) => [k, values[i]]));
}

function replyItem(index: number, extra: Record<string, unknown> = {}) {
  return {
    index,
    scores: scores([15, 20, 18, 14, 8]),
    notes: { addressing: "ok" },
    evidence: [{ dimension: "specificity", quote: "we cut latency by forty percent" }],
    answer_summary: "summary",
    gap: "gap",
    better_answer: "better",
    transcript_quality: "ok",
    ...extra,
  };
}

const SUMMARY_REPLY = JSON.stringify({
  dimension_notes: { addressing: "direct" },
  adjust: { addressing: 0 },
  summary: "Solid.",
  main_issue: null,
  also_noting: [],
  prep_list: ["Prepare a STAR story"],
});

/** A streamChat that answers each request from a script, recording what it was asked. */
function scriptedChat(script: (request: ChatRequest, n: number) => string | Error) {
  const requests: ChatRequest[] = [];
  const streamChat = async function* (request: ChatRequest) {
    requests.push(request);
    const out = script(request, requests.length);
    if (out instanceof Error) throw out;
    // Split the reply so callers must join the pieces.
    yield out.slice(0, 5);
    yield out.slice(5);
  };
  return { streamChat, requests };
}

const isSummary = (r: ChatRequest) => String(r.messages[0].content).includes("复盘结论");
const userText = (r: ChatRequest) => String(r.messages[1].content);

function options(streamChat: ScoredReviewOptions["streamChat"], extra: Partial<ScoredReviewOptions> = {}): ScoredReviewOptions {
  return {
    provider: "deepseek",
    model: "deepseek-chat",
    apiKey: "k",
    profile: { jobDescription: "", resume: "", projectNotes: "" },
    streamChat,
    now: () => 42,
    ...extra,
  };
}

const GOOD_ANSWER = ["I led the migration of our payment service.", "In the end we cut latency by forty percent across regions."];

beforeEach(() => setUiLanguage("en"));
afterEach(() => setUiLanguage("zh"));

describe("quoteFoundIn", () => {
  const answer = "Well, I think — we cut LATENCY by forty-percent, across all regions.";
  it.each([
    ["verbatim up to case, blanks and punctuation", "we cut latency by forty percent", true],
    ["five characters after normalising is never enough", "we-cut", false],
    ["six characters that occur are enough", "WE, cut l", true],
    ["one transcription slip in a long quote", "we cut latensy by forty percent across", true],
    ["words the user never said", "I designed the whole caching layer myself", false],
    ["a quote much longer than the text", answer + " and then we shipped it to production", false],
  ])("%s", (_, quote, expected) => {
    expect(quoteFoundIn(quote, answer)).toBe(expected);
  });
});

describe("looksLikePoorTranscript", () => {
  it.each([
    ["English question answered in Chinese characters", "Tell me about yourself", ["我是 engineer"], true],
    ["one Chinese character is not enough", "Tell me about yourself", ["I am an engineer 好"], false],
    ["a Chinese question may be answered in Chinese", "介绍一下你自己", ["我是一名工程师"], false],
    [
      "median word count 2 of five entries",
      "Why?",
      ["a", "b c", "d e", "one two three four five six seven eight nine", "x ".repeat(30)],
      true,
    ],
    ["three fragments are below the median rule's minimum", "Why?", ["a", "b", "c"], false],
  ])("%s", (_, question, answers, expected) => {
    expect(looksLikePoorTranscript(item(question, answers))).toBe(expected);
  });
});

describe("buildItems", () => {
  it("takes the later suggestion of questions that normalise alike and skips ignored turns", () => {
    const conversation = interview(
      [
        { q: "Why this role?", answers: ["Payments."] },
        { q: "Skip me", answers: [] },
      ],
      [
        { id: "1", role: "user", content: "why this ROLE" },
        { id: "2", role: "assistant", content: "first" },
        { id: "3", role: "user", content: "Why this role?" },
        { id: "4", role: "assistant", content: "second" },
      ],
    );
    conversation.questionLog![1].ignored = true;
    expect(buildItems(conversation).map((i) => [i.index, i.suggested, i.answerText])).toEqual([[1, "second", "Payments."]]);
  });
});

describe("parseScoredBatch", () => {
  const two = [item("Q one", ["a"], 1), item("Q two", ["b"], 2)];
  const parse = (items: unknown[]) => parseScoredBatch(JSON.stringify({ items }), two);

  it("clamps and rounds scores into the rubric's range", () => {
    const verdicts = parse([replyItem(1, { scores: scores([-3, 12.5, 27, 20.4, 10]) }), replyItem(2)])!;
    expect(verdicts[0].scores).toEqual({ addressing: 0, specificity: 13, depth: 25, fit: 20, communication: 10 });
  });

  it.each([
    ["a missing dimension", [replyItem(1, { scores: { addressing: 1, specificity: 1, depth: 1, fit: 1 } }), replyItem(2)]],
    ["a score that is not a number", [replyItem(1, { scores: { ...scores([1, 1, 1, 1, 1]), depth: "high" } }), replyItem(2)]],
    ["scores that are not an object", [replyItem(1, { scores: [1, 2, 3, 4, 5] }), replyItem(2)]],
    ["a question of the batch left out", [replyItem(1)]],
  ])("rejects the whole reply for %s", (_, items) => {
    expect(parse(items)).toBeUndefined();
  });

  it("reads a string index, drops evidence of unknown dimensions and marks poor transcripts", () => {
    const verdicts = parse([
      replyItem(2, { transcript_quality: "poor" }),
      replyItem(1, {
        index: "1",
        notes: undefined,
        evidence: [
          { dimension: "charisma", quote: "nope" },
          { dimension: "depth", quote: 7 },
          { dimension: "depth", quote: "  kept  " },
        ],
      }),
    ])!;
    expect(verdicts.map((v) => v.index)).toEqual([1, 2]);
    expect(verdicts[0].evidence).toEqual([{ dimension: "depth", quote: "kept" }]);
    expect(verdicts[0].notes.addressing).toBe("");
    expect(verdicts.map((v) => v.poorTranscript)).toEqual([false, true]);
  });
});

describe("parseScoredSummary", () => {
  it("clamps adjustments and keeps only integer question indexes", () => {
    const s = parseScoredSummary(
      "Here you go: " +
        JSON.stringify({
          adjust: { addressing: 5, specificity: -2.5, depth: "x", fit: 1.5 },
          summary: "ok",
          main_issue: { title: "Vague", question_indexes: [1, "2", 2.5], evidence_quotes: ["a", ""], steps: ["s"] },
          prep_list: ["p"],
        }),
    )!;
    expect(s.adjust).toEqual({ addressing: 2, specificity: -2, depth: 0, fit: 2, communication: 0 });
    expect(s.mainIssue).toMatchObject({ title: "Vague", questionIndexes: [1, 2], quotes: ["a"] });
  });

  it.each([
    ["no summary", { prep_list: ["p"] }],
    ["an empty prep list", { summary: "ok", prep_list: [] }],
  ])("is unparseable with %s", (_, reply) => {
    expect(parseScoredSummary(JSON.stringify(reply))).toBeUndefined();
  });
});

describe("assembleScoredReport", () => {
  const summary = (adjust = 0, extra: Partial<ScoredSummary> = {}): ScoredSummary => ({
    dimensionNotes: Object.fromEntries(KEYS.map((k) => [k, ""])) as ScoredSummary["dimensionNotes"],
    adjust: Object.fromEntries(KEYS.map((k) => [k, adjust])) as ScoredSummary["adjust"],
    summary: "s",
    mainIssue: null,
    alsoNoting: [],
    prepList: ["p"],
    ...extra,
  });
  const verdict = (index: number, specificity: number, quote = "nothing like it was said"): QuestionScore => ({
    index,
    scores: { addressing: 10, specificity, depth: 10, fit: 10, communication: 5 },
    notes: Object.fromEntries(KEYS.map((k) => [k, ""])) as QuestionScore["notes"],
    evidence: [{ dimension: "specificity", quote }],
    answerSummary: "",
    gap: "",
    betterAnswer: "",
    poorTranscript: false,
  });
  const meta = { provider: "p", model: "m", createdAt: 1, origin: 0 };
  const fiveItems = () =>
    buildItems(interview([0, 1, 2, 3, 4].map((i) => ({ q: `Question ${i}`, answers: [`answer number ${i} with plenty of words here`] }))));

  it.each([
    ["without a located quote the score is capped at 60 % of the maximum", "we never said this at all", 15, true],
    ["one located quote lifts the cap", "answer number 0 with plenty", 24, false],
  ])("%s", (_, firstQuote, expected, insufficient) => {
    const items = fiveItems();
    // specificity mean 22.4 (22, 22, 23, 22, 23), adjusted by +2
    const verdicts = [22, 22, 23, 22, 23].map((s, i) => verdict(i + 1, s, i === 0 ? firstQuote : "fabricated words never spoken"));
    const report = assembleScoredReport(items, verdicts, summary(2), meta);
    const dim = report.dimensions.find((d) => d.key === "specificity")!;
    expect([dim.score, dim.evidenceInsufficient]).toEqual([expected, insufficient]);
    expect(dim.evidence.map((e) => e.ts)).toEqual(insufficient ? [] : [101_000]);
    expect(report.overall).toBe(report.dimensions.reduce((s, d) => s + d.score, 0));
  });

  it.each([
    ["2 of 4 usable is not incomplete", 2, false],
    ["1 of 4 usable is incomplete", 1, true],
  ])("%s", (_, usable, incomplete) => {
    const items = buildItems(interview([0, 1, 2, 3].map((i) => ({ q: `Q${i}`, answers: i < usable ? ["a real answer here"] : [] }))));
    const report = assembleScoredReport(items, [verdict(1, 10)], summary(), meta);
    expect(report.transcriptIncomplete).toBe(incomplete);
    expect([report.questionCount, report.answeredCount]).toEqual([4, usable]);
  });

  it("lists unanswered, poor and failed questions apart from scored ones", () => {
    const items = buildItems(
      interview([
        { q: "scored", answers: ["first answer"] },
        { q: "poor", answers: ["second answer"] },
        { q: "failed batch", answers: ["third answer"] },
        { q: "silent", answers: [] },
      ]),
    );
    const poor = { ...verdict(2, 0), poorTranscript: true };
    const report = assembleScoredReport(items, [verdict(1, 10), poor], summary(), meta);
    expect(report.questions.map((q) => [q.answered, q.analyzed, q.poorTranscript ?? false])).toEqual([
      [true, true, false],
      [true, false, true],
      [true, false, false],
      [false, false, false],
    ]);
    expect(report.questions[1].scores).toEqual({});
    // the failed batch's answer still counts as usable: 3 of 4 usable
    expect(report.transcriptIncomplete).toBe(false);
  });

  it("seeks main-issue quotes in every question when its indexes match none", () => {
    const items = buildItems(
      interview([
        { q: "One", answers: ["I mostly worked on the billing backend"] },
        { q: "Two", answers: ["the hardest part was the rollout plan"] },
      ]),
    );
    const issue = { title: "t", questionIndexes: [9], quotes: ["The rollout plan", "made up words entirely here"], impact: "i", steps: [] };
    const report = assembleScoredReport(items, [verdict(1, 10)], summary(0, { mainIssue: issue }), meta);
    expect(report.mainIssue!.evidence).toEqual([{ quote: "The rollout plan", ts: 201_000, questionIndex: 2 }]);
  });
});

describe("generateScoredReview", () => {
  const twoQuestions = () =>
    interview(
      [
        { q: "Tell me about a hard project", answers: GOOD_ANSWER },
        { q: "Why this role", answers: ["Because I want to work on payments at scale with your team."] },
      ],
      [
        { id: "1", role: "user", content: "Tell me about a hard project" },
        { id: "2", role: "assistant", content: "Suggested story" },
      ],
    );

  it("tries a second time after an unparseable reply and grades on the evidence found", async () => {
    const { streamChat, requests } = scriptedChat((r, n) => {
      if (isSummary(r)) return SUMMARY_REPLY;
      return n === 1 ? "I cannot answer that" : JSON.stringify({ items: [replyItem(1), replyItem(2)] });
    });
    const progress: [number, number][] = [];
    const report = await generateScoredReview(
      twoQuestions(),
      options(streamChat, {
        provider: "zorv",
        model: "zorv-review",
        randomUUID: () => "uuid-1",
        onProgress: (d, t) => progress.push([d, t]),
      }),
    );
    expect(requests).toHaveLength(3);
    expect(requests.every((r) => r.headers?.["x-zorv-review-id"] === "uuid-1")).toBe(true);
    expect(userText(requests[0])).toContain(
      '<question index="1">Tell me about a hard project</question>\n<candidate_answer>' +
        GOOD_ANSWER.join(" ") +
        "</candidate_answer>\n<suggested_answer>Suggested story</suggested_answer>",
    );
    expect(userText(requests[0])).toContain("<suggested_answer>（无）</suggested_answer>");
    expect(progress).toEqual([
      [0, 2],
      [1, 2],
      [2, 2],
    ]);
    // The quote sits in question 1's second entry; question 2's answer lacks it.
    const specificity = report.dimensions.find((d) => d.key === "specificity")!;
    expect(specificity.evidence).toEqual([{ quote: "we cut latency by forty percent", ts: 102_000, questionIndex: 1 }]);
    expect(report.dimensions.find((d) => d.key === "depth")).toMatchObject({ score: 15, evidenceInsufficient: true });
    expect(report).toMatchObject({ kind: "scored", rubric: "v1", createdAt: 42, origin: 101_000, model: "zorv-review" });
  });

  it("sends no review id to a provider other than the cloud", async () => {
    const { streamChat, requests } = scriptedChat((r) =>
      isSummary(r) ? SUMMARY_REPLY : JSON.stringify({ items: [replyItem(1), replyItem(2)] }),
    );
    await generateScoredReview(twoQuestions(), options(streamChat));
    expect(requests.map((r) => r.headers)).toEqual([undefined, undefined]);
  });

  it.each([
    [
      "no answer was recorded",
      interview([{ q: "Hello?", answers: [] }]),
      () => "{}",
      "None of your answers were recorded in this interview, so it can’t be scored",
      0,
    ],
    [
      "every answer is a poor transcript",
      interview([{ q: "Tell me about yourself", answers: ["我是工程师"] }]),
      () => "{}",
      'Your answers were transcribed too poorly to score. Check your microphone (level, correct device), use headphones if you can, and try another session. You can see the transcript under "Q&A".',
      0,
    ],
    [
      "the only batch stays unparseable after two attempts",
      interview([{ q: "Why?", answers: GOOD_ANSWER }]),
      () => JSON.stringify({ items: [replyItem(1, { scores: {} })] }),
      "Scoring failed. Try again later or switch models",
      2,
    ],
    [
      "the only batch fails twice",
      interview([{ q: "Why?", answers: GOOD_ANSWER }]),
      () => new Error("HTTP 500"),
      "Scoring failed. Try again later or switch models (cause: HTTP 500)",
      2,
    ],
    [
      "the summary stays unparseable",
      interview([{ q: "Why?", answers: GOOD_ANSWER }]),
      (r: ChatRequest) => (isSummary(r) ? "{}" : JSON.stringify({ items: [replyItem(1)] })),
      "Summary failed. Try again later or switch models",
      3,
    ],
    [
      "the summary request fails twice",
      interview([{ q: "Why?", answers: GOOD_ANSWER }]),
      (r: ChatRequest) => (isSummary(r) ? new Error("HTTP 502 from provider") : JSON.stringify({ items: [replyItem(1)] })),
      /^Summary failed\. Try again later or switch models$/,
      3,
    ],
    [
      "cloud time runs out during a batch",
      interview([
        { q: "One?", answers: GOOD_ANSWER },
        { q: "Two?", answers: GOOD_ANSWER },
        { q: "Three?", answers: GOOD_ANSWER },
      ]),
      () => new Error("Your Zorv Cloud time is used up"),
      "Your Zorv Cloud time is used up",
      2, // the first batch's two attempts, then nothing more
    ],
  ])("fails when %s", async (_, conversation, script, message, calls) => {
    const { streamChat, requests } = scriptedChat(script);
    await expect(generateScoredReview(conversation, options(streamChat))).rejects.toThrow(message);
    expect(requests).toHaveLength(calls);
  });

  it("ends at once with the cancellation, without a summary", async () => {
    const controller = new AbortController();
    const { streamChat, requests } = scriptedChat(() => {
      controller.abort();
      return Object.assign(new Error("The operation was aborted."), { name: "AbortError" });
    });
    const conversation = interview([
      { q: "One?", answers: GOOD_ANSWER },
      { q: "Two?", answers: GOOD_ANSWER },
      { q: "Three?", answers: GOOD_ANSWER },
    ]);
    await expect(generateScoredReview(conversation, options(streamChat, { signal: controller.signal }))).rejects.toMatchObject({
      name: "AbortError",
    });
    expect(requests).toHaveLength(1);
  });

  it("keeps the other batches when one fails", async () => {
    const conversation = interview([
      { q: "One?", answers: GOOD_ANSWER },
      { q: "Two?", answers: GOOD_ANSWER },
      { q: "Three?", answers: GOOD_ANSWER },
    ]);
    const { streamChat } = scriptedChat((r) => {
      if (isSummary(r)) return SUMMARY_REPLY;
      return userText(r).includes('index="3"') ? new Error("HTTP 500") : JSON.stringify({ items: [replyItem(1), replyItem(2)] });
    });
    const report = await generateScoredReview(conversation, options(streamChat));
    expect(report.questions.map((q) => q.analyzed)).toEqual([true, true, false]);
  });
});
