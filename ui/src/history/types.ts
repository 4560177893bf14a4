import type { ScenarioId } from "./scenario";

export interface ChatMessage {
  id: string;
  role: "user" | "assistant";
  content: string;
}

/** One transcribed piece of speech: "remote" is the other party, "self" the microphone. */
export interface TranscriptEntry {
  source: "remote" | "self";
  tsStart: number;
  tsEnd: number;
  text: string;
}

/** One turn the listening engine committed. */
export interface QuestionLogEntry {
  turnId: number;
  /** The rewritten question. */
  question: string;
  /** The raw transcript of the turn. */
  text: string;
  committedAt: number;
  ignored: boolean;
}

/** The post-interview review; its shape belongs to the review modules, the record only carries it. */
export type ReviewReport = { [key: string]: unknown };

/** One chat, live session or mock interview as kept on the user's machine. */
export interface Conversation {
  /** "conv-" + creation ms, or "mock-" + first question ms; 1-64 of [A-Za-z0-9_-]. */
  id: string;
  title: string;
  mode: ScenarioId;
  messages: ChatMessage[];
  createdAt: number;
  updatedAt: number;
  review?: ReviewReport;
  kind?: "mock" | "chat";
  /** Present only when non-empty. */
  transcript?: TranscriptEntry[];
  /** Present only when non-empty. */
  questionLog?: QuestionLogEntry[];
}

/** What the live panel contributes to a save. */
export interface LiveData {
  transcript: TranscriptEntry[];
  questionLog: QuestionLogEntry[];
}

export type ConversationFilter = "all" | "interview" | "chat";
