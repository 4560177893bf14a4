import { describe, expect, it } from "vitest";
import type { ChatMessage } from "../history";
import { kindDistribution, notAnalyzedQuestion, pairMessages, type AnalyzedQuestion } from ".";

let id = 0;
const msg = (role: ChatMessage["role"], content: string): ChatMessage => ({ id: `m${++id}`, role, content });

describe("pairMessages", () => {
  it("pairs each question with the suggestions that follow it", () => {
    const messages = [
      msg("assistant", "welcome, before any question"),
      msg("user", "  Q1  "),
      msg("assistant", " A1a "),
      msg("assistant", "A1b"),
      msg("user", "   "),
      msg("assistant", "answer to a blank question"),
      msg("user", "Q3"),
    ];
    expect(pairMessages({ messages })).toEqual([
      { index: 1, question: "Q1", answer: "A1a\nA1b" },
      { index: 3, question: "Q3", answer: "" },
    ]);
  });

  it("gives nothing for an empty conversation", () => {
    expect(pairMessages({ messages: [msg("assistant", "hi")] })).toEqual([]);
  });
});

describe("kindDistribution", () => {
  const q = (index: number, kind: AnalyzedQuestion["kind"], analyzed = true): AnalyzedQuestion => ({
    ...notAnalyzedQuestion({ index, question: `Q${index}` }),
    kind,
    analyzed,
  });

  it("counts analyzed questions, most frequent first, ties in kind order", () => {
    const questions = [
      q(1, "other"),
      q(2, "product"),
      q(3, "technical"),
      q(4, "product"),
      q(5, "behavioral"),
      q(6, "other", false),
      q(7, "other", false),
    ];
    expect(kindDistribution(questions)).toEqual([
      { kind: "product", count: 2 },
      { kind: "behavioral", count: 1 },
      { kind: "technical", count: 1 },
      { kind: "other", count: 1 },
    ]);
  });
});
