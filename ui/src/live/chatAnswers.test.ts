import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { makeEngine } from "../answers/chat/fakeChat.testutil";
import type { StreamPlan } from "../answers/chat/fakeChat.testutil";
import { setUiLanguage } from "../base/i18n";
import type { TurnMetrics } from "./metrics";
import { chatAnswerOps } from "./chatAnswers";
import { flush, makeHarness, segment } from "./fakeLive.testutil";

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-12-31T10:00:00Z") });
  setUiLanguage("en");
});
afterEach(() => {
  vi.useRealTimers();
});

const QUESTION = "What is your greatest strength?";
const ANSWER = ["- I learn fast\n", "- I own outcomes"];

/** A listening controller whose answer operations go to a real chat engine over a scripted model. */
async function wired({ autoAsk = true, plans = [] as StreamPlan[], keys = true } = {}) {
  const chat = makeEngine(
    { mode: "interview", provider: "groq", model: "qwen/qwen3.8-27b" },
    { now: () => Date.now(), ...(keys ? {} : { readSecret: () => "" }) },
  );
  chat.model.plans.push(...plans);
  const h = makeHarness({ autoAsk });
  h.controller.setInputs({ ...h.inputs, ...chatAnswerOps(chat.engine) });
  await h.controller.startListening();
  return { ...h, chat };
}

/** The other party asks QUESTION; the turn commits 500 ms into the pause (it ends in "?"). */
async function ask(h: Awaited<ReturnType<typeof wired>>) {
  h.transcribe.mockResolvedValueOnce(QUESTION);
  const t = Date.now();
  h.native.emit("audio:speech_start", { source: "remote", ts: t });
  h.native.emit("audio:segment", segment("remote", { tsStart: t - 200, tsEnd: t + 1800 }));
  vi.setSystemTime(t + 2100);
  h.native.emit("audio:speech_pause", { source: "remote", ts: t + 2100 });
  await flush();
  await vi.advanceTimersByTimeAsync(300);
  await vi.advanceTimersByTimeAsync(50);
}

const metricsWritten = (h: Awaited<ReturnType<typeof wired>>): TurnMetrics[] =>
  vi.mocked(h.deps.writeTurnMetrics).mock.calls.map((c) => c[0]);

describe("answering committed questions through the chat", () => {
  it.each([
    {
      name: "the speculation started before the commit is revealed",
      plans: [{ pieces: ANSWER }],
      requests: 1,
      speculationUsed: true,
    },
    {
      name: "a failed speculation is replaced by a new send",
      plans: [{ error: new Error("stalled") }, { pieces: ANSWER }],
      requests: 2,
      speculationUsed: false,
    },
  ])("$name; the line is written when the answer is done", async ({ plans, requests, speculationUsed }) => {
    const h = await wired({ plans });
    await ask(h);

    expect(h.chat.model.requests).toHaveLength(requests);
    expect(h.chat.engine.getState().messages.map((m) => [m.role, m.content])).toEqual([
      ["user", QUESTION],
      ["assistant", ANSWER.join("")],
    ]);
    expect(h.state().questions).toMatchObject([{ turnId: 1, status: "answered" }]);
    // The chat knows which turn its answer belongs to.
    expect(h.chat.engine.getState().answerTurns).toEqual({ [h.chat.engine.getLastAssistantMessage()!.id]: 1 });
    // Written by the answer's end, not by a later turn or the stop.
    const [line] = metricsWritten(h);
    expect(metricsWritten(h)).toHaveLength(1);
    expect(line).toMatchObject({ turnId: 1, outcome: "answered", speculationUsed });
    expect(line.t5).toBeGreaterThanOrEqual(line.t4!);
    expect(line.t6).toBeGreaterThanOrEqual(line.t5!);
    await h.controller.stopListening();
    expect(metricsWritten(h)).toHaveLength(1);
  });

  it("a send the chat refuses leaves the question for the user and writes its line at once", async () => {
    const h = await wired({ keys: false });
    await ask(h);

    expect(h.chat.model.requests).toHaveLength(0);
    expect(h.chat.errors.at(-1)).toMatch(/^No API key for Groq yet/);
    expect(h.chat.engine.getState().messages).toEqual([]);
    expect(h.state().questions).toMatchObject([{ turnId: 1, status: "pending" }]);
    expect(h.chat.engine.getState().answerTurns).toEqual({});
    expect(metricsWritten(h)).toMatchObject([{ turnId: 1, outcome: "not-asked", speculationUsed: false }]);
  });

  it("with automatic answering off nothing is asked of the model", async () => {
    const h = await wired({ autoAsk: false, plans: [{ pieces: ANSWER }] });
    await ask(h);

    expect(h.chat.model.requests).toHaveLength(0);
    expect(h.chat.engine.getState().messages).toEqual([]);
    expect(h.state().questions).toMatchObject([{ turnId: 1, status: "pending" }]);
    expect(metricsWritten(h)).toMatchObject([{ turnId: 1, outcome: "not-asked" }]);
  });

  it("a turn the speaker continues withdraws its shown answer", async () => {
    const h = await wired({ plans: [{ pieces: ANSWER }, { pieces: ["again"] }] });
    await ask(h);
    expect(h.chat.engine.getState().messages).toHaveLength(2);

    // Speech resumes within the reopen window: turn 1 merges into the next one.
    h.native.emit("audio:speech_start", { source: "remote", ts: Date.now() });
    await flush();
    expect(h.state().questions).toMatchObject([{ turnId: 1, status: "merged" }]);
    expect(h.chat.engine.getState().messages).toEqual([]);
  });
});
