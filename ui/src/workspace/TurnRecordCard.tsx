// One committed turn in the split-view question list.
import type { KeyboardEvent } from "react";
import { TranslationLine } from "../answerView";
import { bilingual_text, uiLocale } from "../i18n";
import { turnDurations } from "../metrics";
import type { QuestionRecord } from "../pipeline/types";
import { formatLatency, ignoredReasonLabel } from "./format";

export interface TurnRecordCardProps {
  record: QuestionRecord;
  onAsk(record: QuestionRecord): void;
  onFocus(question: string): void;
}

function timeOfDay(ms: number): string {
  return new Date(ms).toLocaleTimeString(uiLocale(), { hour: "2-digit", minute: "2-digit", second: "2-digit", hour12: false });
}

export function TurnRecordCard({ record, onAsk, onFocus }: TurnRecordCardProps) {
  if (record.status === "ignored" || record.status === "merged") {
    const tail =
      record.status === "merged"
        ? bilingual_text("已并入下一问", "Merged into next")
        : `${bilingual_text("已忽略", "Ignored")}（${ignoredReasonLabel(record.ignoredReason)}）`;
    const line = `· ${record.text} — ${tail}`;
    return (
      <div title={line} className="truncate px-2 text-xs text-neutral-500">
        {line}
      </div>
    );
  }
  const answered = record.status === "answered";
  const durations = turnDurations(record.metrics);
  const latency = durations.speechToFirstMs;
  const focus = () => onFocus(record.question);
  const onKey = (e: KeyboardEvent) => {
    if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      focus();
    }
  };
  return (
    <div
      className="glass-card flex gap-2 rounded-lg p-2 text-sm"
      {...(answered
        ? { role: "button", tabIndex: 0, onClick: focus, onKeyDown: onKey, title: bilingual_text("在右侧查看这题的回答", "Show this answer on the right") }
        : {})}
    >
      <div className="min-w-0 flex-1">
        <p className="text-neutral-100">{record.question}</p>
        <TranslationLine text={record.question} />
        {record.question !== record.text && (
          <p data-testid="record-heard" className="text-xs text-neutral-400">
            {bilingual_text("原话：", "Heard: ")}
            {record.text}
          </p>
        )}
        <p className="text-xs text-neutral-500">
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
        {record.status === "checking" && <span className="text-amber-300">{bilingual_text("判断中", "Checking")}</span>}
        {answered && <span className="text-green-400">✓ {bilingual_text("已回答", "Answered")}</span>}
        {record.status === "pending" && (
          <button type="button" className="rounded bg-neutral-700 px-2 py-0.5" onClick={() => onAsk(record)}>
            {bilingual_text("提问", "Ask")}
          </button>
        )}
      </div>
    </div>
  );
}
