import { bilingual_text } from "../base/i18n";
import { isLiveScenario } from "./scenario";
import { hasSelfSpeech } from "./transcript";
import type { ChatMessage, Conversation, ConversationFilter, QuestionLogEntry, TranscriptEntry } from "./types";

export const TITLE_LENGTH = 30;
export const TRANSCRIPT_LIMIT = 3000;

/** The first user message, else the first question not ignored; 30 characters on one line. */
export function conversationTitle(messages: readonly ChatMessage[], questionLog: readonly QuestionLogEntry[] = []): string {
  const source = messages.find((m) => m.role === "user")?.content ?? questionLog.find((q) => !q.ignored)?.question ?? "";
  const title = Array.from(source.replace(/\r\n|[\r\n]/g, " "))
    .slice(0, TITLE_LENGTH)
    .join("");
  return title.trim() ? title : bilingual_text("新对话", "New chat");
}

export function isInterviewRecord(record: Conversation): boolean {
  if (record.kind === "chat") return false;
  if (record.kind === "mock") return true;
  return isLiveScenario(record.mode);
}

export function filterConversations(list: readonly Conversation[], filter: ConversationFilter): Conversation[] {
  if (filter === "interview") return list.filter(isInterviewRecord);
  if (filter === "chat") return list.filter((r) => !isInterviewRecord(r));
  return [...list];
}

export function questionCount(record: Conversation): number {
  const asked = record.messages.filter((m) => m.role === "user").length;
  const logged = (record.questionLog ?? []).filter((q) => !q.ignored).length;
  return Math.max(asked, logged);
}

export function hasMyAnswers(record: Conversation): boolean {
  return hasSelfSpeech(record.transcript ?? []);
}

const pad = (n: number) => String(n).padStart(2, "0");
const dayOf = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
const timeOf = (d: Date) => `${pad(d.getHours())}:${pad(d.getMinutes())}`;

/** "YYYY-MM-DD HH:MM–HH:MM" in local time, with the full end date when the record spans days. */
export function sessionSpanLabel(record: Pick<Conversation, "createdAt" | "updatedAt">): string {
  const start = new Date(record.createdAt);
  const end = new Date(record.updatedAt);
  const endLabel = dayOf(start) === dayOf(end) ? timeOf(end) : `${dayOf(end)} ${timeOf(end)}`;
  return `${dayOf(start)} ${timeOf(start)}\u2013${endLabel}`;
}

/** "MM:SS" from the origin (minutes may exceed 59); times before the origin give "00:00". */
export function formatOffset(time: number, origin: number): string {
  const seconds = Math.max(0, Math.round((time - origin) / 1000));
  return `${pad(Math.floor(seconds / 60))}:${pad(seconds % 60)}`;
}

export function appendTranscript(entries: readonly TranscriptEntry[], entry: TranscriptEntry): TranscriptEntry[] {
  const next = [...entries, entry];
  return next.length > TRANSCRIPT_LIMIT ? next.slice(next.length - TRANSCRIPT_LIMIT) : next;
}

/** The application root offers to resume a live record updated within this window. */
export const RECENT_SESSION_WINDOW_MS = 1_800_000;
