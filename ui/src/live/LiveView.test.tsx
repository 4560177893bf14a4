import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import type { ChatDeps } from "../chat";
import { makeDeps, type StreamPlan } from "../chat/fakeChat.testutil";
import { setUiLanguage } from "../i18n";
import { flush, makeHarness, segment } from "./fakeLive.testutil";
import type { LiveDeps } from "./types";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// The view runs with its real controller and chat engine; only their outside collaborators
// (native bridge, model stream, settings and record store) are replaced.
const fake = vi.hoisted(() => ({
  liveDeps: null as LiveDeps | null,
  chatDeps: null as ChatDeps | null,
  saved: [] as Array<{ messages: Array<{ role: string; content: string }> }>,
}));

vi.mock("../settings", async (importOriginal) => {
  const real = await importOriginal<typeof import("../settings")>();
  const settings = {
    ...real.defaultSettings(),
    provider: "groq" as const,
    model: "qwen/qwen3.8-27b",
    whisperProvider: "groq" as const,
    whisperLanguage: "en" as const,
    mode: "interview" as const,
    autoAsk: true,
  };
  return { ...real, hasSecret: () => true, useApiSettings: () => ({ ...settings, isInitialized: true }) };
});
vi.mock("../history", async (importOriginal) => {
  const real = await importOriginal<typeof import("../history")>();
  return {
    ...real,
    useConversationHistory: () => ({
      saveCurrentConversation: (messages: Array<{ role: string; content: string }>) => fake.saved.push({ messages }),
    }),
  };
});
vi.mock("../chat", async (importOriginal) => {
  const real = await importOriginal<typeof import("../chat")>();
  return { ...real, useChat: (options: Parameters<typeof real.useChat>[0]) => real.useChat({ ...options, deps: fake.chatDeps! }) };
});
vi.mock("./useLiveListening", async (importOriginal) => {
  const real = await importOriginal<typeof import("./useLiveListening")>();
  return {
    useLiveListening: (inputs: Parameters<typeof real.useLiveListening>[0]) => real.useLiveListening(inputs, () => fake.liveDeps!),
  };
});

const { LiveView } = await import("./LiveView");

const QUESTION = "What is your greatest strength?";
let root: Root;
let container: HTMLDivElement;

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2026-12-31T10:00:00Z") });
  setUiLanguage("en");
  container = document.createElement("div");
  root = createRoot(container);
  fake.saved = [];
});
afterEach(() => {
  act(() => root.unmount());
  vi.useRealTimers();
});

const byTestId = (id: string) => container.querySelector<HTMLElement>(`[data-testid="${id}"]`);
const settle = (ms = 0) => act(() => vi.advanceTimersByTimeAsync(ms));

/** Renders the view, starts listening and has the other party ask QUESTION until it is committed. */
async function listenAndAsk(plans: StreamPlan[], chatOverrides: Partial<ChatDeps> = {}) {
  const live = makeHarness();
  const chat = makeDeps({ now: () => Date.now(), ...chatOverrides });
  chat.model.plans.push(...plans);
  fake.liveDeps = live.deps;
  fake.chatDeps = chat.deps;
  await act(async () => root.render(<LiveView />));
  await act(async () => byTestId("live-toggle")!.click());
  await settle();

  live.transcribe.mockResolvedValueOnce(QUESTION);
  const t = Date.now();
  live.native.emit("audio:speech_start", { source: "remote", ts: t });
  live.native.emit("audio:segment", segment("remote", { tsStart: t - 200, tsEnd: t + 1800 }));
  vi.setSystemTime(t + 2100);
  live.native.emit("audio:speech_pause", { source: "remote", ts: t + 2100 });
  await act(() => flush());
  await settle(300);
  await settle(50);
  return { live, chat };
}

it("streams the rendered answer under its question, with a stop button while it streams", async () => {
  const { chat } = await listenAndAsk([{ pieces: ["**Strong** <b>learner</b>\n", "  - I own outcomes"], hang: true }]);

  const record = byTestId("question-record")!;
  expect(record.dataset).toMatchObject({ turnId: "1", status: "answered" });
  const answer = record.querySelector<HTMLElement>('[data-testid="answer"]')!;
  expect(answer.dataset).toMatchObject({ turnId: "1", streaming: "true" });
  // The answer card renders the points; HTML in the answer is shown as text, never as markup.
  expect(answer.textContent).toBe("Strong <b>learner</b>I own outcomes");
  expect(answer.querySelector("b")).toBeNull();
  expect(fake.saved.at(-1)!.messages.map((m) => m.role)).toEqual(["user", "assistant"]);

  await act(async () => byTestId("answer-stop")!.click());
  await settle();
  expect(chat.model.requests).toHaveLength(1);
  expect(byTestId("answer-stop")).toBeNull();
  expect(byTestId("answer")!.dataset.streaming).toBe("false");
  expect(byTestId("answer")!.textContent).toMatch(/^Strong <b>learner<\/b>I own outcomes.*\(interrupted\)/);
  expect(fake.saved.at(-1)!.messages.map((m) => [m.role, m.content])).toEqual([
    ["user", QUESTION],
    ["assistant", "**Strong** <b>learner</b>\n  - I own outcomes\n_(interrupted)_"],
  ]);
});

it("a question the chat refuses to send waits for the user, with the reason shown", async () => {
  const { chat } = await listenAndAsk([], { readSecret: () => "" });

  expect(chat.model.requests).toHaveLength(0);
  expect(byTestId("question-record")!.dataset.status).toBe("pending");
  expect(byTestId("answer")).toBeNull();
  expect(byTestId("chat-error")!.textContent).toMatch(/^No API key for Groq yet/);
});
