// What the session came to, shown after listening stops: counts, latency, length and the review.
import { hasMyAnswers, sessionSpanLabel, type Conversation } from "../../history";
import { bilingual_text } from "../../base/i18n";
import type { QuestionRecord } from "../pipeline/types";
import { bandInfo, scoreBand } from "../../review/rubric";
import { formatLatency, medianSpeechToFirstMs, skippedCount } from "./format";

export interface SessionSummaryProps {
  conversation: Conversation | null;
  questions: readonly QuestionRecord[];
  answeredCount: number;
  onOpenReview(): void;
  onShowAnswers(): void;
  onNewSession(): void;
  onOpenRecords(): void;
}

export function sessionMinutes(conversation: Conversation | null): number | undefined {
  if (!conversation) return undefined;
  return Math.max(1, Math.round((conversation.updatedAt - conversation.createdAt) / 60000));
}

/** The overall score of a scored review, or undefined for any other review or none. */
function scoredOverall(conversation: Conversation | null): number | undefined {
  const review = conversation?.review;
  return review?.kind === "scored" && typeof review.overall === "number" ? review.overall : undefined;
}

function Tile({ value, label, testId }: { value: string | number; label: string; testId: string }) {
  return (
    <div className="flex min-w-0 flex-1 flex-col items-center rounded-lg bg-fg/5 p-2" data-testid={testId}>
      <span className="text-lg font-semibold text-neutral-100 tabular-nums">{value}</span>
      <span className="text-center text-xs text-neutral-400">{label}</span>
    </div>
  );
}

export function SessionSummary(props: SessionSummaryProps) {
  const { conversation, answeredCount } = props;
  const median = medianSpeechToFirstMs(props.questions);
  const minutes = sessionMinutes(conversation);
  const skipped = skippedCount(props.questions);
  const scored = scoredOverall(conversation);
  const hasReview = conversation?.review !== undefined;
  const reviewButton = (label: string, disabled = false) => (
    <button
      type="button"
      data-testid="summary-review-button"
      disabled={disabled}
      onClick={props.onOpenReview}
      className="bg-main self-start rounded-md bg-main px-3 py-1 text-xs font-medium text-main-fg hover:bg-main-hover disabled:cursor-not-allowed disabled:opacity-40"
    >
      {label}
    </button>
  );
  const secondary = "rounded-md bg-fg/10 px-3 py-1 text-xs text-neutral-200 hover:bg-fg/15 disabled:cursor-not-allowed disabled:opacity-40";
  return (
    <section data-testid="session-summary" className="flex flex-col gap-3 py-1 text-sm">
      <header>
        <h2 className="font-semibold text-neutral-100">{bilingual_text("本场小结", "Session summary")}</h2>
        {conversation && <p className="text-xs text-neutral-400">{sessionSpanLabel(conversation)}</p>}
      </header>
      <div className="flex gap-2">
        <Tile testId="summary-answered" value={answeredCount} label={bilingual_text("个问题", "questions")} />
        <Tile testId="summary-latency" value={formatLatency(median)} label={bilingual_text("平均响应", "avg response")} />
        <Tile testId="summary-minutes" value={minutes ?? "—"} label={bilingual_text("分钟", "minutes")} />
      </div>
      {skipped > 0 && (
        <p className="text-xs text-neutral-400" data-testid="summary-skipped">
          {bilingual_text(
            `另有 ${skipped} 句寒暄、噪声或不完整的话没有触发回答。`,
            `${skipped} more bits of small talk, noise or fragments didn’t trigger answers.`,
          )}
        </p>
      )}
      <div data-testid="summary-review" className="flex flex-col gap-2 rounded-lg bg-fg/5 p-2.5">
        {scored !== undefined ? (
          <>
            <p className="text-neutral-200">
              {bilingual_text("复盘得分", "Review score")} <span className="text-lg font-semibold text-neutral-100">{scored}</span>
              {` / 100 · ${bandInfo(scoreBand(scored)).label}`}
            </p>
            {reviewButton(bilingual_text("查看复盘", "Open review"))}
          </>
        ) : hasReview ? (
          <>
            <p className="text-neutral-200">{bilingual_text("已生成复盘。", "A review is ready.")}</p>
            {reviewButton(bilingual_text("查看报告", "Open report"))}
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
            {reviewButton(bilingual_text("生成复盘", "Create review"), answeredCount === 0)}
          </>
        )}
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <button
          type="button"
          data-testid="summary-see-answers"
          disabled={answeredCount === 0}
          onClick={props.onShowAnswers}
          className={secondary}
        >
          {bilingual_text("查看本场问答", "See answers")}
        </button>
        <button type="button" data-testid="summary-new-session" onClick={props.onNewSession} className={secondary}>
          {bilingual_text("开始新一场", "New session")}
        </button>
        <button type="button" onClick={props.onOpenRecords} className="text-xs text-accent-soft hover:text-accent-softer hover:underline">
          {bilingual_text("全部面试记录", "All interviews")}
        </button>
      </div>
    </section>
  );
}
