import { beforeEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { record, scored } from "./fixtures.testutil";
import { dimensionTrends, issueKeywords, issueSimilarity, overallSummary, recurringIssues, scoredSessions } from "./progress";

const DAY = 86_400_000;

beforeEach(() => setUiLanguage("en"));

describe("scoredSessions", () => {
  it("keeps only rubric-v1 scored reviews, oldest first", () => {
    const list = [
      scored("conv-3", 3 * DAY, 70),
      record("conv-a", { mode: "interview", review: { version: 1, kind: "analysis", overview: "x" } }),
      scored("conv-v2", 4 * DAY, 99, { rubric: "v2" }),
      record("conv-none", { mode: "interview" }),
      scored("conv-1", 1 * DAY, 50),
    ];
    expect(scoredSessions(list).map((s) => [s.conversationId, s.overall])).toEqual([
      ["conv-1", 50],
      ["conv-3", 70],
    ]);
  });
});

describe("overallSummary", () => {
  it("averages and compares the last three with the earlier ones from four sessions on", () => {
    const four = scoredSessions([60, 70, 80, 90].map((s, i) => scored(`c${i}`, i * DAY, s)));
    expect(overallSummary(four)).toEqual({ count: 4, first: 60, latest: 90, average: 75, recentShift: 20 });
    const three = scoredSessions([60, 70, 80].map((s, i) => scored(`c${i}`, i * DAY, s)));
    expect(overallSummary(three).recentShift).toBeUndefined();
    expect(overallSummary(three).average).toBe(70);
  });

  it("rounds the average and the shift", () => {
    const sessions = scoredSessions([61, 70, 70, 71].map((s, i) => scored(`c${i}`, i * DAY, s)));
    // mean 68; last three 70.33 - 61 = 9.33
    expect(overallSummary(sessions)).toMatchObject({ average: 68, recentShift: 9 });
  });
});

describe("dimensionTrends", () => {
  const trendOf = (specificity: (number | undefined)[]) =>
    dimensionTrends(scoredSessions(specificity.map((v, i) => scored(`c${i}`, i * DAY, 60, { dims: { specificity: v, depth: 20 } })))).find(
      (t) => t.key === "specificity",
    )!;

  it.each([
    ["10, 14, 11 of 25 (all below 15)", [10, 14, 11], true],
    ["10, 16, 17 (only one below)", [10, 16, 17], false],
    ["older weak sessions do not count", [5, 5, 20, 20, 5], false],
    ["two weak of the last three", [20, 20, 5, 20, 5], true],
    ["a single weak session", [5], false],
    ["missing in the recent sessions but one", [5, undefined, 5], true],
    ["only one recent session scored it", [undefined, undefined, 5], false],
  ])("persistently weak: %s", (_name, scores, weak) => {
    expect(trendOf(scores).persistentlyWeak).toBe(weak);
  });

  it("lists the rubric's dimensions in order with 0 for a missing score", () => {
    const trends = dimensionTrends(
      scoredSessions([scored("a", 0, 60, { dims: { depth: 10 } }), scored("b", DAY, 60, { dims: { depth: 20, fit: 8 } })]),
    );
    expect(trends.map((t) => t.key)).toEqual(["addressing", "specificity", "depth", "fit", "communication"]);
    expect(trends[2]).toMatchObject({
      label: "Depth & Reasoning",
      max: 25,
      scores: [10, 20],
      first: 10,
      latest: 20,
      change: 10,
      latestPct: 0.8,
    });
    expect(trends[3]).toMatchObject({ scores: [0, 8], change: 8 });
  });
});

describe("issue similarity", () => {
  it("splits Chinese into characters and drops stop characters and words", () => {
    expect([...issueKeywords("回答的不具体")]).toEqual(["回", "答", "具", "体"]);
    expect([...issueKeywords("The answer is too vague, and no data")]).toEqual(["answer", "vague", "data"]);
    expect(issueSimilarity("的了", "回答")).toBe(0);
    expect(issueSimilarity("Answers lack data", "answers lack DATA!")).toBe(1);
  });
});

describe("recurringIssues", () => {
  it("groups differently worded issues under the newest wording and drops one-off issues", () => {
    const sessions = scoredSessions([
      scored("old", 1 * DAY, 60, { mainIssue: "回答缺少具体数据支撑", alsoNoting: ["语速太快"] }),
      scored("mid", 2 * DAY, 62, { alsoNoting: ["结构不清晰"] }),
      scored("new", 3 * DAY, 65, { mainIssue: "回答缺少具体的数据", alsoNoting: ["开头太长"] }),
    ]);
    expect(recurringIssues(sessions)).toEqual([
      { label: "回答缺少具体的数据", sessions: 2, asMain: 2, lastSeen: 3 * DAY, conversationIds: ["new", "old"] },
    ]);
  });

  it("counts a session once and sorts by sessions, main-issue count, then recency", () => {
    const sessions = scoredSessions([
      scored("s1", 1 * DAY, 60, { mainIssue: "answers lack concrete data", alsoNoting: ["too much filler talk"] }),
      scored("s2", 2 * DAY, 60, { alsoNoting: ["answers lack concrete data", "concrete data lacking in answers", "filler talk"] }),
      scored("s3", 3 * DAY, 60, { alsoNoting: ["rambling opening"] }),
      scored("s4", 4 * DAY, 60, { alsoNoting: ["rambling opening", "filler talk everywhere"] }),
    ]);
    const issues = recurringIssues(sessions);
    expect(issues.map((i) => [i.label, i.sessions, i.asMain])).toEqual([
      ["filler talk everywhere", 3, 0],
      ["answers lack concrete data", 2, 1],
      ["rambling opening", 2, 0],
    ]);
  });
});
