import { Dialog, DialogHeader } from "../../base/lib";
import { useMemo, type ReactNode } from "react";
import type { Conversation } from "..";
import { bilingual_text, countLabel, uiLanguage, useUiLanguage } from "../../base/i18n";
import { RUBRIC, bandInfo } from "../../review/rubric";
import { OverallChart, Sparkline } from "./charts";
import { dateTimeLabel, monthDayLabel } from "./format";
import {
  RECENT_WINDOW,
  dimensionTrends,
  overallSummary,
  recurringIssues,
  scoredSessions,
  type DimensionTrend,
  type RecurringIssue,
  type ScoredSession,
} from "./progress";

export interface ProgressDialogProps {
  show: boolean;
  onClose(): void;
  conversations: readonly Conversation[];
  onOpenReview(record: Conversation): void;
}

/** "Flat", a green "↑ n" or an amber "↓ n". */
export function Change({ value }: { value: number }) {
  if (value === 0) return <span className="text-neutral-400">{bilingual_text("持平", "Flat")}</span>;
  return value > 0 ? <span className="text-emerald-400">↑ {value}</span> : <span className="text-amber-400">↓ {Math.abs(value)}</span>;
}

function Figure({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="rounded-lg bg-fg/5 px-3 py-2" data-testid="progress-figure">
      <div className="text-[11px] text-neutral-500">{label}</div>
      <div className="mt-0.5 text-lg font-semibold text-neutral-100">{children}</div>
    </div>
  );
}

function Figures({ sessions }: { sessions: readonly ScoredSession[] }) {
  const summary = overallSummary(sessions);
  return (
    <div className="grid grid-cols-2 gap-2 sm:grid-cols-4">
      <Figure label={bilingual_text("评分场次", "Scored sessions")}>{summary.count}</Figure>
      <Figure label={bilingual_text("最近一场", "Latest")}>{summary.latest}</Figure>
      <Figure label={bilingual_text("相比第一场", "vs. first")}>
        <Change value={summary.latest - summary.first} />
      </Figure>
      {summary.recentShift !== undefined ? (
        <Figure label={bilingual_text(`最近 ${RECENT_WINDOW} 场 vs 之前`, `Last ${RECENT_WINDOW} vs. earlier`)}>
          <Change value={summary.recentShift} />
        </Figure>
      ) : (
        <Figure label={bilingual_text("平均", "Average")}>{summary.average}</Figure>
      )}
    </div>
  );
}

function DimensionRow({ trend, showChange }: { trend: DimensionTrend; showChange: boolean }) {
  return (
    <li className="flex items-center gap-3 py-1.5" data-testid={`trend-${trend.key}`}>
      <div className="w-36 shrink-0">
        <div className="text-sm text-neutral-200">{trend.label}</div>
        {trend.persistentlyWeak && (
          <div className="text-[11px] text-amber-400" data-testid="trend-weak">
            {bilingual_text("持续偏弱", "Persistently weak")}
          </div>
        )}
      </div>
      <Sparkline scores={trend.scores} max={trend.max} />
      <div className="w-16 text-right text-sm text-neutral-200 tabular-nums">
        {trend.latest} / {trend.max}
      </div>
      {showChange && (
        <div className="w-12 text-right text-xs">
          <Change value={trend.change} />
        </div>
      )}
    </li>
  );
}

function issueMeta(issue: RecurringIssue): string {
  const en = uiLanguage() === "en";
  const sessions = en ? countLabel(issue.sessions, "session") : `${issue.sessions} 场`;
  const main = issue.asMain > 0 ? (en ? ` · main issue ${issue.asMain}×` : ` · ${issue.asMain} 次为主要问题`) : "";
  return `${sessions}${main} · ${bilingual_text("最近", "last")} ${monthDayLabel(issue.lastSeen)}`;
}

function RecurringSection({ issues, weak }: { issues: readonly RecurringIssue[]; weak: readonly DimensionTrend[] }) {
  if (issues.length === 0 && weak.length === 0) return null;
  return (
    <section data-testid="progress-issues">
      <h3 className="mb-1 text-sm font-semibold text-neutral-100">{bilingual_text("反复出现的问题", "Recurring issues")}</h3>
      <ul className="space-y-1 text-sm">
        {issues.map((issue) => (
          <li key={issue.label} data-testid="progress-issue">
            <span className="text-neutral-200">{issue.label}</span>
            <span className="ml-2 text-xs text-neutral-500">{issueMeta(issue)}</span>
          </li>
        ))}
        {weak.map((trend) => (
          <li key={trend.key} data-testid="progress-weak-dimension">
            <span className="mr-2 rounded bg-amber-400/15 px-1.5 py-0.5 text-[11px] text-amber-400">
              {bilingual_text("维度", "Dimension")}
            </span>
            <span className="text-neutral-200">
              {bilingual_text(`「${trend.label}」持续低于满分的 60%`, `"${trend.label}" stays below 60% of the max`)}
            </span>
          </li>
        ))}
      </ul>
    </section>
  );
}

function SessionsTable({ sessions, onOpen }: { sessions: readonly ScoredSession[]; onOpen(session: ScoredSession): void }) {
  const newestFirst = [...sessions].reverse();
  return (
    <section>
      <h3 className="mb-1 text-sm font-semibold text-neutral-100">{bilingual_text("各场明细", "Sessions")}</h3>
      <div className="hud-scroll overflow-x-auto">
        <table className="w-full text-left text-xs">
          {/* Headings stay on one line; the box scrolls sideways when the window is narrow. */}
          <thead className="whitespace-nowrap text-neutral-500">
            <tr>
              <th className="py-1 pr-2 font-normal">{bilingual_text("时间", "Date")}</th>
              <th className="py-1 pr-2 font-normal">{bilingual_text("总分", "Overall")}</th>
              {RUBRIC.map((d) => (
                <th key={d.key} className="py-1 pr-2 font-normal" title={`${bilingual_text("满分", "Max")} ${d.max}`}>
                  {bilingual_text(d.zh, d.en)}
                </th>
              ))}
              <th />
            </tr>
          </thead>
          <tbody className="text-neutral-200 tabular-nums">
            {newestFirst.map((s) => (
              <tr key={s.conversationId} className="border-t border-fg/10" data-testid="progress-row">
                <td className="py-1 pr-2 whitespace-nowrap">{dateTimeLabel(s.at)}</td>
                <td className="py-1 pr-2 whitespace-nowrap">
                  {s.overall} {bandInfo(s.band).label}
                </td>
                {RUBRIC.map((d) => (
                  <td key={d.key} className="py-1 pr-2">
                    {s.dims[d.key]?.score ?? "—"}
                  </td>
                ))}
                <td className="py-1 text-right">
                  <button type="button" className="whitespace-nowrap text-accent-soft hover:text-accent-softer" onClick={() => onOpen(s)}>
                    {bilingual_text("查看报告", "View report")}
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}

function ProgressBody({ sessions, onOpen }: { sessions: readonly ScoredSession[]; onOpen(session: ScoredSession): void }) {
  const trends = dimensionTrends(sessions);
  const issues = recurringIssues(sessions);
  const weak = trends.filter((t) => t.persistentlyWeak);
  return (
    <div className="space-y-5">
      <Figures sessions={sessions} />
      {sessions.length < 2 && (
        <p className="text-xs text-neutral-400" data-testid="progress-one-more">
          {bilingual_text("再完成一场带评分的面试，就能看到变化。", "Complete one more scored interview to see how you’re changing.")}
        </p>
      )}
      <section>
        <h3 className="mb-1 text-sm font-semibold text-neutral-100">{bilingual_text("总分", "Overall")}</h3>
        <OverallChart sessions={sessions} />
      </section>
      <section>
        <h3 className="mb-1 text-sm font-semibold text-neutral-100">{bilingual_text("五个维度", "Five dimensions")}</h3>
        <ul>
          {trends.map((t) => (
            <DimensionRow key={t.key} trend={t} showChange={sessions.length >= 2} />
          ))}
        </ul>
        <p className="mt-1 text-[11px] text-neutral-500">
          {bilingual_text(
            "小图的虚线是满分的 60%；最近 3 场有 2 场低于它标为「持续偏弱」。",
            'The dashed line is 60% of the max; below it in 2 of the last 3 sessions is marked "persistently weak".',
          )}
        </p>
      </section>
      <RecurringSection issues={issues} weak={weak} />
      <SessionsTable sessions={sessions} onOpen={onOpen} />
      <p className="text-[11px] text-neutral-500">
        {bilingual_text(
          "只比较评分标准 v1 的复盘；不带评分的复盘没有分数，不计入。数据只在本机。",
          "Only rubric v1 reports are compared; basic analysis reports have no score and aren’t included. Data stays on this device.",
        )}
      </p>
    </div>
  );
}

export function ProgressDialog({ show, onClose, conversations, onOpenReview }: ProgressDialogProps) {
  useUiLanguage();
  const sessions = useMemo(() => scoredSessions(conversations), [conversations]);

  if (!show) return null;
  const open = (session: ScoredSession) => {
    onClose();
    onOpenReview(session.record);
  };
  return (
    <Dialog
      open
      onClose={onClose}
      layer={50}
      backdrop="bg-scrim/50 p-4"
      backdropTestId="progress-backdrop"
      label={bilingual_text("成长趋势", "Progress")}
      className="relative flex max-h-full w-full max-w-3xl flex-col"
      panelAttributes={{ "data-testid": "progress-dialog" }}
    >
      <DialogHeader
        title={bilingual_text("成长趋势", "Progress")}
        className="flex items-center justify-between px-5 pt-4 pb-2"
        titleClassName="text-base font-semibold text-neutral-100"
        close={{
          label: bilingual_text("关闭成长趋势", "Close progress"),
          className: "rounded-md p-1 text-neutral-400 hover:bg-fg/10 hover:text-neutral-100",
        }}
      />
      <div className="hud-scroll min-h-0 flex-1 overflow-y-auto px-5 pb-5">
        {sessions.length === 0 ? (
          <p className="py-8 text-center text-sm text-neutral-400" data-testid="progress-empty">
            {bilingual_text(
              "还没有评分复盘。面试时打开「录入我的回答」，结束后生成评分复盘，这里就会显示每场的变化。",
              'No scored reviews yet. Turn on "Record my answers" during an interview and generate a review afterwards; each session’s progress will show up here.',
            )}
          </p>
        ) : (
          <ProgressBody sessions={sessions} onOpen={open} />
        )}
      </div>
    </Dialog>
  );
}
