// A stand-in for the practice controller: plain state plus recorded operations.
import { vi } from "vitest";
import type { MockInterview } from "..";

export function fakeMock(overrides: Partial<MockInterview> = {}): MockInterview {
  return {
    phase: "idle",
    active: false,
    config: null,
    questions: [],
    index: 0,
    asked: [],
    answerTurns: [],
    level: 0,
    error: null,
    usedFallback: false,
    reference: null,
    start: vi.fn(),
    next: vi.fn(),
    finish: vi.fn(),
    skipSpeaking: vi.fn(),
    repeat: vi.fn(),
    cancel: vi.fn(),
    ...overrides,
  };
}

const QUESTIONS = ["Tell me about yourself.", "Why this role?", "Design a cache.", "Any questions?", "Last one."];

/** A run of five questions at `index`, in `phase`, with question `index` asked at `answerFrom`. */
export function running(phase: "speaking" | "answering", index: number, overrides: Partial<MockInterview> = {}): MockInterview {
  const answerFrom = 1_000_000;
  const asked = QUESTIONS.slice(0, phase === "answering" ? index + 1 : index).map((question) => ({
    question,
    askedAt: answerFrom - 3000,
    answerFrom,
  }));
  return fakeMock({
    phase,
    active: true,
    config: { focus: "mixed", count: 5, language: "en", speak: true, reference: true },
    questions: QUESTIONS,
    index,
    asked,
    ...overrides,
  });
}
