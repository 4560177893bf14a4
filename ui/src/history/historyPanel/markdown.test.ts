import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Conversation, QuestionLogEntry, TranscriptEntry } from "..";
import { setDiscreet, setUiLanguage } from "../../base/i18n";
import { record } from "./fixtures.testutil";
import { conversationMarkdown, downloadConversationMarkdown, markdownFileName } from "./markdown";

// File names and span labels are local time; pin the zone so the texts below are exact.
process.env.TZ = "UTC";
const CREATED = Date.UTC(2025, 2, 4, 14, 30);
const UPDATED = Date.UTC(2025, 2, 4, 15, 10);
const O = 1_000_000;

beforeEach(() => setUiLanguage("en"));
afterEach(() => setDiscreet(false));

const msg = (role: "user" | "assistant", content: string, i: number) => ({ id: `m${i}`, role, content });
const heard = (source: "remote" | "self", tsStart: number, text: string): TranscriptEntry => ({
  source,
  tsStart: O + tsStart,
  tsEnd: O + tsStart + 1000,
  text,
});
const asked = (turnId: number, question: string, at: number): QuestionLogEntry => ({
  turnId,
  question,
  text: question,
  committedAt: O + at,
  ignored: false,
});

function interview(extra: Partial<Conversation> = {}): Conversation {
  return record("conv-1", {
    title: "Tell me about yourself",
    mode: "interview",
    createdAt: CREATED,
    updatedAt: UPDATED,
    messages: [
      msg("user", " Tell me about yourself ", 1),
      msg("assistant", "Points...\n", 2),
      msg("user", "Why us?", 3),
      msg("assistant", "Because", 4),
    ],
    questionLog: [asked(1, "Tell me about yourself ", 10_000), asked(2, "Why us?", 40_000)],
    transcript: [
      heard("self", 12_000, " I am an engineer "),
      heard("remote", 5_000, "tell me about yourself"),
      heard("remote", 20_000, "and what else"),
      heard("remote", 36_000, "why us"),
    ],
    ...extra,
  });
}

const chat = record("conv-2", {
  title: "How do I sort a list?",
  mode: "general",
  createdAt: CREATED,
  updatedAt: UPDATED,
  messages: [msg("user", "How do I sort a list?\n", 1), msg("assistant", "  Use sorted().", 2)],
});

describe("conversationMarkdown", () => {
  it("writes an interview with its questions and the recorded answers, timed from the first heard speech", () => {
    expect(conversationMarkdown(interview())).toBe(
      [
        "# Interview · 2025-03-04 14:30–15:10",
        "",
        "> 2 questions · recorded by Zorv",
        "",
        "## Q1. Tell me about yourself",
        "",
        "Points...",
        "",
        "## Q2. Why us?",
        "",
        "Because",
        "",
        "## Q&A (with my answers)",
        "",
        "### 1. Tell me about yourself (00:05)",
        "",
        "- **Me** (00:07): I am an engineer",
        "- **Interviewer** (00:15): and what else",
        "",
        "### 2. Why us? (00:35)",
        "",
        "(no answer recorded)",
        "",
      ].join("\n"),
    );
  });

  it("follows discreet wording in Chinese", () => {
    setUiLanguage("zh");
    setDiscreet(true);
    const text = conversationMarkdown(interview());
    expect(text.startsWith("# 会话记录 · 2025-03-04 14:30–15:10\n\n> 共 2 个问题 · 由 Zorv 记录\n")).toBe(true);
    expect(text).toContain(
      "### 1. Tell me about yourself（00:05）\n\n- **我**（00:07）：I am an engineer\n- **对方**（00:15）：and what else\n",
    );
    expect(text).not.toContain("面试");
  });

  it("leaves out the Q&A section without any of the user's own speech", () => {
    const noSelf = interview({ transcript: interview().transcript!.filter((e) => e.source === "remote") });
    const text = conversationMarkdown(noSelf);
    expect(text).not.toContain("Q&A");
    expect(text.endsWith("## Q2. Why us?\n\nBecause\n")).toBe(true);
  });

  it("writes a chat under its title with speaker lines", () => {
    setUiLanguage("zh");
    expect(conversationMarkdown(chat)).toBe(
      "# How do I sort a list?\n\n> 2025-03-04 14:30–15:10 · 由 Zorv 记录\n\n**我：**\n\nHow do I sort a list?\n\n**Zorv：**\n\nUse sorted().\n",
    );
    setUiLanguage("en");
    expect(conversationMarkdown(chat)).toContain("> 2025-03-04 14:30–15:10 · recorded by Zorv\n\n**Me:**\n\n");
  });

  it("exports a mock interview as an interview", () => {
    const mock = record("mock-1", {
      kind: "mock",
      mode: "general",
      createdAt: CREATED,
      updatedAt: UPDATED,
      messages: [msg("user", "Q", 1)],
    });
    expect(conversationMarkdown(mock).startsWith("# Interview · ")).toBe(true);
  });
});

describe("markdownFileName", () => {
  it.each([
    ["a chat", chat, "zorv-chat-2025-03-04-1430.md"],
    ["a live interview", interview(), "zorv-interview-2025-03-04-1430.md"],
    ["a mock interview", record("mock-1", { kind: "mock", createdAt: CREATED }), "zorv-interview-2025-03-04-1430.md"],
    ["an interview-mode chat saved with the live panel closed", interview({ kind: "chat" }), "zorv-chat-2025-03-04-1430.md"],
    ["a single-digit time", record("c", { createdAt: Date.UTC(2025, 0, 9, 7, 5) }), "zorv-chat-2025-01-09-0705.md"],
  ])("names %s", (_name, conversation, expected) => {
    expect(markdownFileName(conversation)).toBe(expected);
  });
});

it("downloads the Markdown under the record's file name", async () => {
  vi.useFakeTimers();
  const blobs: Blob[] = [];
  vi.stubGlobal("URL", { createObjectURL: (b: Blob) => (blobs.push(b), "blob:x"), revokeObjectURL: vi.fn() });
  const names: string[] = [];
  vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
    names.push(this.download);
  });
  downloadConversationMarkdown(chat);
  expect(names).toEqual(["zorv-chat-2025-03-04-1430.md"]);
  expect(blobs[0].type).toBe("text/markdown;charset=utf-8");
  expect(await blobs[0].text()).toBe(conversationMarkdown(chat));
  vi.advanceTimersByTime(1000);
  expect(URL.revokeObjectURL).toHaveBeenCalledWith("blob:x");
  vi.useRealTimers();
});
