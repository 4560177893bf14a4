// One committed turn in the split-view question list.
import { Check, LoaderCircle } from "lucide-react";
import { TranslationLine } from "../../answers/answerView";
import { bilingual_text, localeTime, uiLocale } from "../../base/i18n";
import { turnDurations } from "../metrics";
import type { QuestionRecord } from "../pipeline/types";
import { focusCardProps } from "./focusable";
import { formatLatency, ignoredReasonLabel } from "./format";

export interface TurnRecordCardProps {
  record: QuestionRecord;
  onAsk(record: QuestionRecord): void;
  /** Gets the record's turn too, so the root can find the answer given for exactly this turn. */
  onFocus(question: string, turnId: number): void;
}

/** Local time of day on a 0-23 clock: `hour12: false` alone gives "24:05" after midnight in some locales. */
export function timeOfDay(ms: number): string {
  return localeTime(ms, uiLocale(), { hour: "2-digit", minute: "2-digit", second: "2-digit", hourCycle: "h23" });
}

export function TurnRecordCard({ record, onAsk, onFocus }: TurnRecordCardProps) {
  const common = { "data-testid": "turn-record", "data-turn-id": record.turnId, "data-status": record.status };
  if (record.status === "ignored" || record.status === "merged") {
    const tail =
      record.status === "merged"
        ? bilingual_text("已并入下一问", "Merged into next")
        : `${bilingual_text("已忽略", "Ignored")}（${ignoredReasonLabel(record.ignoredReason)}）`;
    const line = `· ${record.text} — ${tail}`;
    return (
      <div {...common} title={line} className="truncate px-2 text-xs text-neutral-500">
        {line}
      </div>
    );
  }
  const answered = record.status === "answered";
  const durations = turnDurations(record.metrics);
  const latency = durations.speechToFirstMs;
  return (
    <div
      {...common}
      {...(answered ? focusCardProps(() => onFocus(record.question, record.turnId)) : {})}
      className={`flex gap-2 rounded-lg bg-fg/5 p-2 text-sm ${answered ? "cursor-pointer hover:bg-fg/10" : ""}`}
    >
      <div className="min-w-0 flex-1">
        <p className="break-words text-neutral-100" data-testid="record-question">
          {record.question}
        </p>
        <TranslationLine text={record.question} style={{ fontSize: 12 }} />
        {record.question !== record.text && (
          <p data-testid="record-heard" className="text-xs text-neutral-400">
            {bilingual_text("原话：", "Heard: ")}
            {record.text}
          </p>
        )}
        <p className="mt-0.5 text-xs text-neutral-500" data-testid="record-meta">
          {timeOfDay(record.committedAt)}
          {record.commitReason === "manual" && bilingual_text(" · 手动提交", " · manual")}
          {answered && latency !== undefined && (
            <span
              title={bilingual_text(
                `说完→提交 ${formatLatency(durations.commitMs)}，提交→首字 ${formatLatency(durations.answerMs)}`,
                `speech end→commit ${formatLatency(durations.commitMs)}, commit→first token ${formatLatency(durations.answerMs)}`,
              )}
            >
              {" · "}
              {bilingual_text("说完到首字", "to first token")} {formatLatency(latency)}
              {record.metrics.speculationUsed && bilingual_text("（预生成）", " (pre-generated)")}
            </span>
          )}
        </p>
      </div>
      <div className="shrink-0 text-xs">
        {record.status === "checking" && (
          <span className="flex items-center gap-1 text-amber-300">
            <LoaderCircle size={12} className="animate-spin" aria-hidden />
            {bilingual_text("判断中", "Checking")}
          </span>
        )}
        {answered && (
          <span className="flex items-center gap-1 text-emerald-400">
            <Check size={12} aria-hidden />
            {bilingual_text("已回答", "Answered")}
          </span>
        )}
        {record.status === "pending" && (
          <button
            type="button"
            className="rounded-md bg-sky-500/20 px-2 py-0.5 text-sky-400 hover:bg-sky-500/30"
            onClick={() => onAsk(record)}
          >
            {bilingual_text("提问", "Ask")}
          </button>
        )}
      </div>
    </div>
  );
}
