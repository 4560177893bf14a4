import { describe, expect, it } from "vitest";
import { buildMockRecord } from "./record";

describe("buildMockRecord", () => {
  const asked = [
    { question: "Could you start by telling me a bit about yourself, please?", askedAt: 1000, answerFrom: 4000 },
    { question: "Why this role?", askedAt: 9000, answerFrom: 9000 },
  ];
  const answers = [
    { source: "self" as const, tsStart: 10_000, tsEnd: 11_000, text: "Because." },
    { source: "self" as const, tsStart: 4500, tsEnd: 6000, text: "I am a developer." },
  ];

  it("is keyed by the first question's time and pairs questions, answers and references", () => {
    const record = buildMockRecord(asked, answers, 50_000, ["  A reference.  ", "  \n "]);
    expect(record).toEqual({
      id: "mock-1000",
      title: "Could you start by telling me ",
      mode: "interview",
      kind: "mock",
      messages: [
        { id: "mock-q-1000-0", role: "user", content: asked[0].question },
        { id: "mock-a-1000-0", role: "assistant", content: "A reference." },
        { id: "mock-q-1000-1", role: "user", content: "Why this role?" },
      ],
      createdAt: 1000,
      updatedAt: 50_000,
      transcript: [
        { source: "remote", tsStart: 1000, tsEnd: 3999, text: asked[0].question },
        answers[1],
        // Not read aloud: the window is empty, so the entry ends where it starts.
        { source: "remote", tsStart: 9000, tsEnd: 9000, text: "Why this role?" },
        answers[0],
      ],
      questionLog: [
        { turnId: 1, question: asked[0].question, text: asked[0].question, committedAt: 4000, ignored: false },
        { turnId: 2, question: "Why this role?", text: "Why this role?", committedAt: 9000, ignored: false },
      ],
    });
  });

  it("with one question and no answers still holds the question", () => {
    const record = buildMockRecord(asked.slice(0, 1), [], 7000, []);
    expect(record.messages).toHaveLength(1);
    expect(record.transcript?.filter((e) => e.source === "self")).toEqual([]);
    expect(record.questionLog).toHaveLength(1);
  });

  it('without questions is titled "Mock interview" and dated now', () => {
    expect(buildMockRecord([], [], 7000, [])).toMatchObject({ id: "mock-7000", title: "Mock interview", createdAt: 7000, messages: [] });
  });
});
