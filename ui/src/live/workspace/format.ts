// Pure helpers behind the live workspace: labels, number formats and the answer-pair rules.
import type { AnswerPair } from "../../answers/answerView";
import type { ChatMessage } from "../../history/types";
import { bilingual_text } from "../../base/i18n";
import { turnDurations } from "../metrics";
import type { QuestionRecord } from "../pipeline/types";
import type { TurnSnapshot } from "../turns";

/** Cloud time at or below this many seconds counts as running low. */
export const LOW_BALANCE_SECONDS = 300;

export const OpacitySteps = [1, 0.85, 0.7, 0.55, 0.4] as const;

export function ignoredReasonLabel(reason: string | undefined): string {
  switch (reason) {
    case "too-short":
      return bilingual_text("太短", "too short");
    case "chitchat":
      return bilingual_text("寒暄", "small talk");
    case "logistics":
      return bilingual_text("会议操作", "meeting logistics");
    case "noise":
      return bilingual_text("噪声", "noise");
    default:
      return bilingual_text("不是问题", "not a question");
  }
}

export function formatCloudBalance(seconds: number): string {
  if (seconds <= 0) return bilingual_text("0 分钟", "0 min");
  if (seconds < 60) return bilingual_text("<1 分钟", "<1 min");
  const minutes = Math.floor(seconds / 60);
  return bilingual_text(`${minutes} 分钟`, `${minutes} min`);
}

export function isLowBalance(seconds: number | undefined): boolean {
  return typeof seconds === "number" && seconds > 0 && seconds <= LOW_BALANCE_SECONDS;
}

export function formatLatency(ms: number | undefined): string {
  return ms === undefined ? "—" : `${(ms / 1000).toFixed(1)}s`;
}

export function medianSpeechToFirstMs(records: readonly QuestionRecord[]): number | undefined {
  const values = records
    .filter((r) => r.status === "answered")
    .map((r) => turnDurations(r.metrics).speechToFirstMs)
    .filter((v): v is number => v !== undefined && v >= 0)
    .sort((a, b) => a - b);
  if (values.length === 0) return undefined;
  const mid = Math.floor(values.length / 2);
  return values.length % 2 === 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

/** Turns that triggered no answer: small talk, noise, fragments and turns merged into the next. */
export function skippedCount(records: readonly QuestionRecord[]): number {
  return records.filter((r) => r.status === "ignored" || r.status === "merged").length;
}

/** Every user message is a pair; an assistant message right after it is its answer. */
export function answerPairs(messages: readonly ChatMessage[]): AnswerPair[] {
  const pairs: AnswerPair[] = [];
  for (let i = 0; i < messages.length; i++) {
    const message = messages[i];
    if (message.role !== "user") continue;
    const next = messages[i + 1];
    if (next?.role === "assistant") {
      pairs.push({ id: next.id, question: message.content, answer: next.content });
      i++;
    } else {
      pairs.push({ id: message.id, question: message.content, answer: "" });
    }
  }
  return pairs;
}

export function nextOpacity(current: number): number {
  const at = OpacitySteps.findIndex((step) => step <= current + 0.001);
  if (at < 0) return OpacitySteps[0];
  return OpacitySteps[(at + 1) % OpacitySteps.length];
}

/** -1 without pairs; otherwise the stored index clamped to the last pair (null = latest). */
export function currentPairIndex(pairIndex: number | null, pairCount: number): number {
  if (pairCount === 0) return -1;
  const last = pairCount - 1;
  return Math.min(pairIndex ?? last, last);
}

/**
 * The pair index to store after a move to k (null follows the latest pair), or undefined when
 * the move is ignored because k is not a pair.
 */
export function movePairIndex(k: number, pairCount: number): number | null | undefined {
  if (!Number.isInteger(k) || k < 0 || k >= pairCount) return undefined;
  return k === pairCount - 1 ? null : k;
}

export type StatusTone = "grey" | "green" | "amber";

/** The control bar's status: its words, the dot's colour, and whether the dot pulses. */
export function turnStatus(
  listening: boolean,
  turn: Pick<TurnSnapshot, "state" | "pending">,
): { label: string; tone: StatusTone; pulse: boolean } {
  if (!listening) return { label: bilingual_text("未收听", "Not listening"), tone: "grey", pulse: false };
  if (turn.state === "speaking") return { label: bilingual_text("正在听", "Listening"), tone: "green", pulse: true };
  if (turn.state === "paused") {
    const label = turn.pending > 0 ? bilingual_text("转写中", "Transcribing") : bilingual_text("等待中", "Waiting");
    return { label, tone: "amber", pulse: false };
  }
  return { label: bilingual_text("等待提问", "Waiting for a question"), tone: "grey", pulse: false };
}

export function turnStatusLabel(listening: boolean, turn: Pick<TurnSnapshot, "state" | "pending">): string {
  return turnStatus(listening, turn).label;
}
