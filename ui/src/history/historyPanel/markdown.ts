import {
  formatOffset,
  hasSelfSpeech,
  isInterviewRecord,
  pairQuestionsWithAnswers,
  questionCount,
  sessionSpanLabel,
  type Conversation,
  type TranscriptEntry,
} from "..";
import { bilingual_text, countLabel } from "../../base/i18n";
import { downloadMarkdown } from "../../review/reviewExport";

/** Lines joined into the exported text: no trailing blank space, one final newline. */
function finish(lines: readonly string[]): string {
  return lines.join("\n").trimEnd() + "\n";
}

function timeMark(time: number, origin: number): string {
  const offset = formatOffset(time, origin);
  return bilingual_text(`（${offset}）`, ` (${offset})`);
}

function speakerLabel(entry: TranscriptEntry): string {
  return entry.source === "self" ? bilingual_text("我", "Me") : bilingual_text("面试官", "Interviewer");
}

function answersSection(record: Conversation): string[] {
  const transcript = record.transcript ?? [];
  if (!hasSelfSpeech(transcript)) return [];
  const origin = Math.min(...transcript.map((e) => e.tsStart));
  const lines = [bilingual_text("## 问答记录（含我的回答）", "## Q&A (with my answers)"), ""];
  const colon = bilingual_text("：", ": ");
  pairQuestionsWithAnswers(transcript, record.questionLog ?? []).forEach((pair, i) => {
    lines.push(`### ${i + 1}. ${pair.question.question.trim()}${timeMark(pair.question.committedAt, origin)}`, "");
    const entries = [...pair.answer, ...pair.followUps].sort((a, b) => a.tsStart - b.tsStart);
    if (entries.length === 0) lines.push(bilingual_text("（没有录到回答）", "(no answer recorded)"));
    for (const entry of entries) {
      lines.push(`- **${speakerLabel(entry)}**${timeMark(entry.tsStart, origin)}${colon}${entry.text.trim()}`);
    }
    lines.push("");
  });
  return lines;
}

function interviewMarkdown(record: Conversation): string[] {
  const count = questionCount(record);
  const lines = [
    `# ${bilingual_text("面试记录", "Interview")} · ${sessionSpanLabel(record)}`,
    "",
    bilingual_text(`> 共 ${count} 个问题 · 由 Zorv 记录`, `> ${countLabel(count, "question")} · recorded by Zorv`),
    "",
  ];
  let asked = 0;
  for (const message of record.messages) {
    lines.push(message.role === "user" ? `## Q${++asked}. ${message.content.trim()}` : message.content.trim(), "");
  }
  return [...lines, ...answersSection(record)];
}

function chatMarkdown(record: Conversation): string[] {
  const lines = [`# ${record.title}`, "", `> ${sessionSpanLabel(record)} · ${bilingual_text("由 Zorv 记录", "recorded by Zorv")}`, ""];
  const colon = bilingual_text("：", ":");
  for (const message of record.messages) {
    const speaker = message.role === "user" ? bilingual_text("我", "Me") : "Zorv";
    lines.push(`**${speaker}${colon}**`, "", message.content.trim(), "");
  }
  return lines;
}

/** The record as Markdown, in the current UI language (and discreet wording when it is on). */
export function conversationMarkdown(record: Conversation): string {
  return finish(isInterviewRecord(record) ? interviewMarkdown(record) : chatMarkdown(record));
}

const pad = (n: number) => String(n).padStart(2, "0");

/** "zorv-interview-2025-03-04-1430.md" from the local creation time. */
export function markdownFileName(record: Conversation): string {
  const d = new Date(record.createdAt);
  const day = `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  const kind = isInterviewRecord(record) ? "interview" : "chat";
  return `zorv-${kind}-${day}-${pad(d.getHours())}${pad(d.getMinutes())}.md`;
}

/** Offers the record's Markdown as a file named by `markdownFileName`. */
export function downloadConversationMarkdown(record: Conversation): void {
  downloadMarkdown(conversationMarkdown(record), markdownFileName(record));
}
