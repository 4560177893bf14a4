import { describe, expect, it } from "vitest";
import { parseBatchReply, parseSummaryReply, type QuestionPair } from ".";

const pairs: QuestionPair[] = [
  { index: 3, question: "Q3", answer: "" },
  { index: 4, question: "Q4", answer: "" },
];

const item = (index: unknown, extra: Record<string, unknown> = {}) => ({
  index,
  kind: "technical",
  difficulty: 1,
  intent: "intent",
  key_points: ["point"],
  follow_ups: ["f1"],
  resume_evidence: "ev",
  gap: "gap",
  ...extra,
});
const reply = (...items: unknown[]) => JSON.stringify({ items });

describe("parseBatchReply", () => {
  it("reads both questions, taking question and index from the pairs", () => {
    const text = "Sure!\n```json\n" + reply(item(4, { question: "model's" }), item(3)) + "\n```";
    expect(parseBatchReply(text, pairs)).toEqual([
      {
        index: 3,
        question: "Q3",
        kind: "technical",
        difficulty: 1,
        intent: "intent",
        keyPoints: ["point"],
        followUps: ["f1"],
        resumeEvidence: "ev",
        gap: "gap",
        analyzed: true,
      },
      expect.objectContaining({ index: 4, question: "Q4", analyzed: true }),
    ]);
  });

  it.each<[string, string]>([
    ["not JSON", "I could not do it"],
    ["items not an array", JSON.stringify({ items: { 3: item(3), 4: item(4) } })],
    ["a question missing", reply(item(3))],
    ["index as a string", reply(item("3"), item("4"))],
    ["key points empty after cleaning", reply(item(3, { key_points: ["  ", 5] }), item(4))],
    ["key points not a list", reply(item(3), item(4, { key_points: "point" }))],
    ["intent blank", reply(item(3, { intent: "   " }), item(4))],
  ])("unparseable: %s", (_, text) => {
    expect(parseBatchReply(text, pairs)).toBeUndefined();
  });

  it("lets a later duplicate index win", () => {
    const result = parseBatchReply(reply(item(3, { intent: "first" }), item(4), item(3, { intent: "second" })), pairs);
    expect(result?.[0].intent).toBe("second");
  });

  it.each<[unknown, unknown, string, number]>([
    ["hr", 5, "other", 2],
    ["system-design", 3, "system-design", 3],
    ["behavioral", "1", "behavioral", 1],
    [null, "3", "other", 3],
    ["Technical", 2, "other", 2],
    ["product", 0, "product", 2],
    ["motivation", 1.5, "motivation", 2],
    ["project", undefined, "project", 2],
    ["other", "", "other", 2],
  ])("kind %j and difficulty %j become %s, %i", (kind, difficulty, expectedKind, expectedDifficulty) => {
    const result = parseBatchReply(reply(item(3, { kind, difficulty }), item(4)), pairs);
    expect(result?.[0]).toMatchObject({ kind: expectedKind, difficulty: expectedDifficulty });
  });

  it("bounds lists and texts", () => {
    const result = parseBatchReply(
      reply(
        item(3, {
          key_points: ["a", "b", "c", "d"],
          follow_ups: ["x", " ", "y", "z"],
          resume_evidence: 12,
          gap: "g".repeat(201),
          intent: " i ".repeat(100),
        }),
        item(4),
      ),
      pairs,
    )!;
    expect(result[0].keyPoints).toEqual(["a", "b", "c"]);
    expect(result[0].followUps).toEqual(["x", "y"]);
    expect(result[0].resumeEvidence).toBe("");
    expect(result[0].gap).toBe("g".repeat(200) + "…");
    expect(Array.from(result[0].intent)).toHaveLength(201);
  });
});

describe("parseSummaryReply", () => {
  const full = {
    overview: " Overview. ",
    focus_areas: ["f1", "f2", "f3", "f4", "f5"],
    jd_covered: ["c1"],
    jd_not_covered: ["n1", "n2"],
    prep_list: ["p1", "p2", "p3", "p4", "p5", "p6"],
    material_gaps: ["m1", "m2", "m3", "m4"],
  };

  it("reads and bounds every list", () => {
    expect(parseSummaryReply(`Result: ${JSON.stringify(full)} end`, true)).toEqual({
      overview: "Overview.",
      focusAreas: ["f1", "f2", "f3", "f4"],
      jdCovered: ["c1"],
      jdNotCovered: ["n1", "n2"],
      prepList: ["p1", "p2", "p3", "p4", "p5"],
      materialGaps: ["m1", "m2", "m3"],
    });
  });

  it("drops the JD lists when the profile has no JD, whatever the reply says", () => {
    expect(parseSummaryReply(JSON.stringify(full), false)).toMatchObject({ jdCovered: [], jdNotCovered: [] });
  });

  it("cuts the overview at 600 characters", () => {
    const summary = parseSummaryReply(JSON.stringify({ ...full, overview: "o".repeat(601) }), true);
    expect(summary?.overview).toBe("o".repeat(600) + "…");
  });

  it.each<[string, string]>([
    ["no object", "sorry"],
    ["overview blank", JSON.stringify({ ...full, overview: " " })],
    ["overview not text", JSON.stringify({ ...full, overview: ["a"] })],
    ["prep list empty", JSON.stringify({ ...full, prep_list: [""] })],
    ["prep list missing", JSON.stringify({ overview: "o" })],
  ])("unparseable: %s", (_, text) => {
    expect(parseSummaryReply(text, true)).toBeUndefined();
  });

  it("treats missing optional lists as empty", () => {
    expect(parseSummaryReply(JSON.stringify({ overview: "o", prep_list: ["p"], focus_areas: "x" }), true)).toEqual({
      overview: "o",
      focusAreas: [],
      jdCovered: [],
      jdNotCovered: [],
      prepList: ["p"],
      materialGaps: [],
    });
  });
});
