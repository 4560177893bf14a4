import { describe, expect, it } from "vitest";
import type { Conversation } from "../history";
import { accountStatusOf, firstRunAction, focusTarget, isExistingUser, isStaleSession, mainRowOf, recentSessionOffer } from "./rules";

const START = 10_000_000;
const MIN = 60_000;
const conv = (over: Partial<Conversation>): Conversation => ({
  id: "conv-1",
  title: "t",
  mode: "interview",
  messages: [],
  createdAt: 0,
  updatedAt: START - 10 * MIN,
  ...over,
});
const offerInputs = { dismissed: false, currentConversationId: null, hasMessages: false, listening: false, startTime: START };

describe("root rules", () => {
  it("continues a live conversation up to 30 minutes old", () => {
    expect(isStaleSession(conv({ updatedAt: START - 31 * MIN }), START)).toBe(true);
    expect(isStaleSession(conv({ updatedAt: START - 29 * MIN }), START)).toBe(false);
    expect(isStaleSession(undefined, START)).toBe(false);
  });

  it("offers only a recent plain live session, newest first", () => {
    const recent = conv({ id: "recent" });
    expect(recentSessionOffer([recent], offerInputs)?.id).toBe("recent");
    expect(recentSessionOffer([conv({ updatedAt: START - 40 * MIN })], offerInputs)).toBeUndefined();
    expect(recentSessionOffer([conv({ kind: "mock" }), conv({ kind: "chat" })], offerInputs)).toBeUndefined();
    expect(recentSessionOffer([conv({ mode: "general" as Conversation["mode"] })], offerInputs)).toBeUndefined();
    expect(recentSessionOffer([conv({ updatedAt: START + 1 })], offerInputs)).toBeUndefined();
    for (const blocked of [{ dismissed: true }, { currentConversationId: "x" }, { hasMessages: true }, { listening: true }]) {
      expect(recentSessionOffer([recent], { ...offerInputs, ...blocked })).toBeUndefined();
    }
  });

  it.each([
    [{ provider: "zorv", restoring: true }, "wait"],
    [{ provider: "zorv", restoring: false }, "sign-in"],
    [{ provider: "deepseek", restoring: true }, "settings"],
    [{ provider: "deepseek", hasProviderSecret: true }, "none"],
    [{ provider: "deepseek", listening: true }, "none"],
    [{ provider: "deepseek", initialized: false }, "wait"],
  ] as const)("first run %o gives %s", (over, action) => {
    expect(firstRunAction({ initialized: true, restoring: false, hasProviderSecret: false, listening: false, ...over })).toBe(action);
  });

  it("focuses the question of the turn's answer, else the latest user message with the same trimmed text", () => {
    const messages = [
      { id: "u1", role: "user", content: "What is X?" },
      { id: "a1", role: "assistant", content: "What is X?" },
      { id: "u2", role: "user", content: " What is X? " },
      { id: "a2", role: "assistant", content: "again" },
    ];
    expect(focusTarget(messages, "What is X?")).toEqual({ id: "u2" });
    expect(focusTarget(messages, "Other")).toBeNull();
    // The same words asked in two turns: each record focuses its own answer.
    const answerTurns = { a1: 4, a2: 7 };
    expect(focusTarget(messages, "What is X?", { turnId: 4, answerTurns })).toEqual({ id: "u1" });
    expect(focusTarget(messages, "What is X?", { turnId: 7, answerTurns })).toEqual({ id: "u2" });
    // A turn whose answer is no longer in the chat (retracted) falls back to the text.
    expect(focusTarget(messages, "What is X?", { turnId: 9, answerTurns })).toEqual({ id: "u2" });
  });

  const blank = { resume: "", jobDescription: "", projectNotes: " " };
  const newcomer = { configuredSecrets: { zorv: false, groq: false }, conversationCount: 0, rememberedEmail: false, profiles: [blank] };
  it.each([
    [{}, false],
    [{ configuredSecrets: { zorv: false, groq: true } }, true],
    [{ configuredSecrets: { zorv: true, groq: false } }, true],
    [{ conversationCount: 1 }, true],
    [{ rememberedEmail: true }, true],
    [{ profiles: [blank, { ...blank, projectNotes: "notes" }] }, true],
  ])("existing user %o: %s", (over, expected) => {
    expect(isExistingUser({ ...newcomer, ...over })).toBe(expected);
  });

  it.each([
    [{ restoringCloud: true, needsSetup: true }, { kind: "restoring" }],
    [{ needsSetup: true, sttService: "zorv", account: { balanceSeconds: 60 } }, { kind: "setup" }],
    [{ sttService: "zorv", account: undefined }, { kind: "setup" }],
    [
      { sttService: "zorv", account: {} },
      { kind: "cloud", balanceSeconds: undefined },
    ],
    [
      { sttService: "zorv", account: { balanceSeconds: 90 } },
      { kind: "cloud", balanceSeconds: 90 },
    ],
    [{ sttService: "groq", account: { balanceSeconds: 90 } }, { kind: "byok" }],
  ])("account status %o", (over, expected) => {
    expect(accountStatusOf({ restoringCloud: false, needsSetup: false, sttService: "groq", account: undefined, ...over })).toEqual(
      expected,
    );
  });

  it.each([
    [{ liveOpen: false, mockOpen: true, mockActive: true }, "chat"],
    [{ liveOpen: true, mockOpen: false, mockActive: false }, "live"],
    [{ liveOpen: true, mockOpen: true, mockActive: false }, "mock"],
    [{ liveOpen: true, mockOpen: false, mockActive: true }, "mock"],
  ] as const)("main row %o is %s", (inputs, row) => {
    expect(mainRowOf(inputs)).toBe(row);
  });
});
