import { describe, expect, it } from "vitest";
import { deriveWorkspace, initialFlags, nextFlags, type MainCase } from "./derive";
import { IDLE, pair, record, workspaceInputs } from "./fixtures.testutil";
import type { LiveWorkspaceInputs } from "./inputs";

const SPEAKING = { ...IDLE, state: "speaking" as const, text: "so" };
const noFlags = { preflightRequested: false, summaryVisible: false };

describe("main area case, first match wins", () => {
  it.each<[string, Partial<LiveWorkspaceInputs>, Partial<typeof noFlags>, MainCase]>([
    ["not listening, no pairs", {}, {}, "preflight"],
    ["not listening, no pairs, even with the summary flag", {}, { summaryVisible: true }, "preflight"],
    ["pairs and the preflight asked for", { pairs: [pair(1)] }, { preflightRequested: true }, "preflight"],
    ["listening ignores the preflight request", { isListening: true, pairs: [pair(1)] }, { preflightRequested: true }, "answer"],
    ["summary after a stop", { pairs: [pair(1)], layout: "split", questions: [record(1)] }, { summaryVisible: true }, "summary"],
    ["split view lists the records", { isListening: true, layout: "split", pairs: [pair(1)], questions: [record(1)] }, {}, "records"],
    ["split view of a reopened session lists the pairs", { layout: "split", pairs: [pair(1)] }, {}, "pairs"],
    ["overlay shows the answer", { isListening: true, pairs: [pair(1)], questions: [record(1)] }, {}, "answer"],
    ["listening with nothing heard yet", { isListening: true }, {}, "empty"],
    ["split view while listening with nothing heard", { isListening: true, layout: "split" }, {}, "empty"],
    ["a turn being heard leaves the area to the heard strip", { isListening: true, turn: SPEAKING }, {}, "none"],
    ["a pending question is listed above instead", { isListening: true, questions: [record(1, { status: "pending" })] }, {}, "none"],
  ])("%s", (_, inputs, flags, main) => {
    expect(deriveWorkspace(workspaceInputs(inputs), { ...noFlags, ...flags }).main).toBe(main);
  });

  it("shows the last pair when the stored index points past the end, and follows the latest without one", () => {
    const pairs = [pair(1), pair(2)];
    expect(deriveWorkspace(workspaceInputs({ pairs, pairIndex: 5 }), noFlags)).toMatchObject({ currentIndex: 1, atLatest: true });
    expect(deriveWorkspace(workspaceInputs({ pairs, pairIndex: 0 }), noFlags)).toMatchObject({ currentIndex: 0, atLatest: false });
    expect(deriveWorkspace(workspaceInputs({ pairs: [] }), noFlags)).toMatchObject({ currentIndex: -1, atLatest: true });
  });

  it("counts pending, checking and skipped records", () => {
    const questions = [
      record(1, { status: "pending" }),
      record(2, { status: "checking" }),
      record(3, { status: "ignored" }),
      record(4, { status: "merged" }),
      record(5),
    ];
    const view = deriveWorkspace(workspaceInputs({ questions }), noFlags);
    expect(view.pending.map((r) => r.turnId)).toEqual([1]);
    expect(view.checking).toBe(true);
    expect(view.skipped).toBe(2);
  });
});

describe("preflight and summary flags", () => {
  // Each step: [listening, pairs] after it; the flags expected then.
  it.each<[string, Array<[boolean, number]>, { summaryVisible: boolean; preflightRequested: boolean }]>([
    [
      "a stop with a pair shows the summary",
      [
        [true, 1],
        [false, 1],
      ],
      { summaryVisible: true, preflightRequested: false },
    ],
    [
      "a stop with none shows no summary",
      [
        [true, 0],
        [false, 0],
      ],
      { summaryVisible: false, preflightRequested: false },
    ],
    [
      "a new start hides the summary",
      [
        [true, 1],
        [false, 1],
        [true, 1],
      ],
      { summaryVisible: false, preflightRequested: false },
    ],
    [
      "an emptied pair list hides it",
      [
        [true, 1],
        [false, 1],
        [false, 0],
      ],
      { summaryVisible: false, preflightRequested: false },
    ],
    [
      "nothing changes while still listening",
      [
        [true, 1],
        [true, 2],
      ],
      { summaryVisible: false, preflightRequested: false },
    ],
  ])("%s", (_, steps, expected) => {
    let flags = initialFlags(false);
    for (const [listening, pairs] of steps) flags = nextFlags(flags, listening, pairs);
    expect(flags).toMatchObject(expected);
  });

  it("clears the preflight request when listening starts and keeps the same object when nothing changes", () => {
    const requested = { ...initialFlags(false), preflightRequested: true };
    expect(nextFlags(requested, false, 1)).toBe(requested);
    expect(nextFlags(requested, true, 1).preflightRequested).toBe(false);
  });
});
