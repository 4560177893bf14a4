// What the session came to, shown after listening stops: counts, latency, length and the review.
import { hasMyAnswers, sessionSpanLabel, type Conversation } from "../history";
import { bilingual_text } from "../i18n";
import type { QuestionRecord } from "../pipeline/types";
import { bandInfo } from "../rubric";
import { medianSpeechToFirstMs } from "./format";

export interface SessionSummaryProps {
  conversation: Conversation | undefined;
  questions: readonly QuestionRecord[];
  answeredCount: number;
  onOpenReview(): void;
  onShowAnswers(): void;
  onNewSession(): void;
  onOpenRecords(): void;
}

export function sessionMinutes(conversation: Conversation | undefined): number | undefined {
  if (!conversation) return undefined;
  return Math.max(1, Math.round((conversation.updatedAt - conversation.createdAt) / 60000));
}

function Tile({ value, label }: { value: string | number; label: string }) {
  return (
    <div className="glass-card flex flex-1 flex-col items-center rounded-lg p-2">
      <span className="text-lg font-semibold">{value}</span>
      <span className="text-xs text-neutral-400">{label}</span>
    </div>
  );
}

export function SessionSummary(props: SessionSummaryProps) {
  const { conversation, answeredCount } = props;
  const median = medianSpeechToFirstMs(props.questions);
  const minutes = sessionMinutes(conversation);
  const skipped = props.questions.filter((q) => q.status === "ignored" || q.status === "merged").length;
  const review = conversation?.review;
  const scored = review?.kind === "scored" && typeof review.overall === "number" ? (review.overall as number) : undefined;
  const button = (label: string, disabled = false) => (
    <button type="button" disabled={disabled} onClick={props.onOpenReview} className="rounded bg-sky-700 px-2 py-1 text-xs disabled:opacity-50">
      {label}
    </button>
  );
  return (
    <section data-testid="session-summary" className="flex flex-col gap-3 p-3 text-sm">
      <header>
        <h2 className="font-semibold">{bilingual_text("本场小结", "Session summary")}</h2>
        {conversation && <p className="text-xs text-neutral-400">{sessionSpanLabel(conversation)}</p>}
      </header>
      <div className="flex gap-2">
        <Tile value={answeredCount} label={bilingual_text("个问题", "questions")} />
        <Tile value={median === undefined ? "—" : `${(median / 1000).toFixed(1)}s`} label={bilingual_text("平均响应", "avg response")} />
        <Tile value={minutes ?? "—"} label={bilingual_text("分钟", "minutes")} />
      </div>
      {skipped > 0 && (
        <p className="text-xs text-neutral-400">
          {bilingual_text(
            `另有 ${skipped} 句寒暄、噪声或不完整的话没有触发回答。`,
            `${skipped} more bits of small talk, noise or fragments didn’t trigger answers.`,
          )}
        </p>
      )}
      <div data-testid="summary-review" className="glass-card flex flex-col gap-2 rounded-lg p-2">
        {scored !== undefined ? (
          <>
            <p>
              {bilingual_text("复盘得分", "Review score")} {scored}/ 100 · {bandInfo(review!.band as never).label}
            </p>
            {button(bilingual_text("查看复盘", "Open review"))}
          </>
        ) : review ? (
          <>
            <p>{bilingual_text("已生成复盘。", "A review is ready.")}</p>
            {button(bilingual_text("查看报告", "Open report"))}
          </>
        ) : (
          <>
            <p className="text-xs text-neutral-300">
              {conversation && hasMyAnswers(conversation)
                ? bilingual_text(
                    "根据你的回答打分，指出最主要的问题和改进方法，每条结论都附原话。",
                    "Scores your answers and points out the main issue and how to fix it, each backed by what was said.",
                  )
                : bilingual_text(
                    "分析每道题的考察重点、回答要点和可能的追问。下次打开「录入我的回答」，还能给你的回答打分。",
                    "Analyzes what each question tested, key points and likely follow-ups. Turn on “Record my answers” next time to get your answers scored.",
                  )}
            </p>
            {button(bilingual_text("生成复盘", "Create review"), answeredCount === 0)}
          </>
        )}
      </div>
      <div className="flex items-center gap-2">
        <button type="button" disabled={answeredCount === 0} onClick={props.onShowAnswers} className="rounded bg-neutral-700 px-2 py-1 text-xs disabled:opacity-50">
          {bilingual_text("查看本场问答", "See answers")}
        </button>
        <button type="button" onClick={props.onNewSession} className="rounded bg-neutral-700 px-2 py-1 text-xs">
          {bilingual_text("开始新一场", "New session")}
        </button>
        <button type="button" onClick={props.onOpenRecords} className="text-xs underline">
          {bilingual_text("全部面试记录", "All interviews")}
        </button>
      </div>
    </section>
  );
}
