import { beforeEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import type { QuestionRecord } from "../pipeline/types";
import {
  answerPairs,
  currentPairIndex,
  formatCloudBalance,
  formatLatency,
  ignoredReasonLabel,
  isLowBalance,
  medianSpeechToFirstMs,
  movePairIndex,
  nextOpacity,
  turnStatusLabel,
} from "./format";

beforeEach(() => setUiLanguage("en"));

const answered = (turnId: number, t0: number, t5: number, status: QuestionRecord["status"] = "answered"): QuestionRecord => ({
  turnId,
  text: "q",
  question: "q",
  status,
  commitReason: "silence",
  committedAt: 0,
  metrics: { turnId, text: "q", t0, t5 },
});

describe("workspace helpers", () => {
  it.each([
    [0.3, 1],
    [0.4, 1],
    [1, 0.85],
    [0.85, 0.7],
    [0.7000001, 0.55],
  ])("opacity %s cycles to %s", (from, to) => expect(nextOpacity(from)).toBe(to));

  it.each([
    [0, "0 min", false],
    [-5, "0 min", false],
    [59, "<1 min", true],
    [300, "5 min", true],
    [301, "5 min", false],
  ])("balance %s s shows %s (low: %s)", (s, text, low) => {
    expect(formatCloudBalance(s)).toBe(text);
    expect(isLowBalance(s)).toBe(low);
  });

  it("formats latency and median, leaving out negative and unanswered values", () => {
    expect(formatLatency(undefined)).toBe("—");
    expect(formatLatency(2400)).toBe("2.4s");
    const median = medianSpeechToFirstMs([
      answered(1, 0, 1000),
      answered(2, 0, 3000),
      answered(3, 5000, 0),
      answered(4, 0, 9000, "pending"),
    ]);
    expect(formatLatency(median)).toBe("2.0s");
    expect(medianSpeechToFirstMs([answered(1, 0, 1000), answered(2, 0, 3000), answered(3, 0, 8000)])).toBe(3000);
    expect(medianSpeechToFirstMs([])).toBeUndefined();
  });

  it("labels ignored reasons, any classifier type as not a question", () => {
    expect(ignoredReasonLabel("chitchat")).toBe("small talk");
    expect(ignoredReasonLabel("technical")).toBe("not a question");
    setUiLanguage("zh");
    expect(ignoredReasonLabel("logistics")).toBe("会议操作");
  });

  it("pairs user messages with the assistant reply right after them", () => {
    const pairs = answerPairs([
      { id: "u1", role: "user", content: "a" },
      { id: "a1", role: "assistant", content: "A" },
      { id: "u2", role: "user", content: "b" },
      { id: "u3", role: "user", content: "c" },
      { id: "a3", role: "assistant", content: "C" },
      { id: "a4", role: "assistant", content: "stray" },
    ]);
    expect(pairs).toEqual([
      { id: "a1", question: "a", answer: "A" },
      { id: "u2", question: "b", answer: "" },
      { id: "a3", question: "c", answer: "C" },
    ]);
  });

  it("clamps a stale pair index and follows the latest on a move to the end", () => {
    expect(currentPairIndex(null, 0)).toBe(-1);
    expect(currentPairIndex(7, 3)).toBe(2);
    expect(currentPairIndex(null, 3)).toBe(2);
    expect(currentPairIndex(0, 3)).toBe(0);
    expect(movePairIndex(-1, 3)).toBeUndefined();
    expect(movePairIndex(3, 3)).toBeUndefined();
    expect(movePairIndex(0, 0)).toBeUndefined();
    expect(movePairIndex(2, 3)).toBeNull();
    expect(movePairIndex(1, 3)).toBe(1);
  });

  it.each([
    [false, "speaking", 0, "Not listening"],
    [true, "speaking", 0, "Listening"],
    [true, "paused", 2, "Transcribing"],
    [true, "paused", 0, "Waiting"],
    [true, "idle", 0, "Waiting for a question"],
  ] as const)("listening %s, turn %s with %s pending reads %s", (listening, state, pending, label) => {
    expect(turnStatusLabel(listening, { state, pending })).toBe(label);
  });
});
