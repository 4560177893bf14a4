import type { ReactNode } from "react";
import { bilingual_text, localeNumber, uiLocale, useUiLanguage } from "../../base/i18n";
import { formatCost, formatMinutes, formatTime, percentage } from "./format";
import type { DailyUsage, FeedbackItem, ModelUsage, TopUser } from "./types";

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="space-y-2">
      <h3 className="text-sm font-medium text-neutral-200">{title}</h3>
      {children}
    </section>
  );
}

function Table({ head, rows, testId }: { head: string[]; rows: ReactNode[][]; testId: string }) {
  return (
    <div className="hud-scroll overflow-x-auto rounded-xl border border-fg/10">
      <table data-testid={testId} className="w-full text-xs tabular-nums">
        <thead className="bg-fg/[0.04] text-neutral-500">
          <tr>
            {head.map((h) => (
              <th key={h} className="px-2.5 py-1.5 text-left font-medium whitespace-nowrap">
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody className="text-neutral-300">
          {rows.map((cells, r) => (
            <tr key={r} className="border-t border-fg/5">
              {cells.map((cell, c) => (
                <td key={c} className="px-2.5 py-1.5 whitespace-nowrap">
                  {cell}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

const Empty = ({ text, testId }: { text: string; testId: string }) => (
  <p data-testid={testId} className="py-3 text-center text-xs text-neutral-500">
    {text}
  </p>
);

export function DailyTable({ daily }: { daily: readonly DailyUsage[] }) {
  useUiLanguage();
  const unpriced = bilingual_text("含价格表中没有的模型", "Includes models missing from the price table");
  return (
    <Section title={bilingual_text("每日明细", "Daily")}>
      <Table
        testId="daily-table"
        head={[
          bilingual_text("日期", "Date"),
          bilingual_text("活跃", "Active"),
          bilingual_text("新增", "New"),
          bilingual_text("使用分钟", "Minutes"),
          bilingual_text("回答/分类", "Answer/classify"),
          bilingual_text("失败", "Errors"),
          "429",
          bilingual_text("切换备用", "Fallback"),
          bilingual_text("成本", "Cost"),
        ]}
        rows={[...daily].reverse().map((d) => [
          d.day,
          d.activeUsers,
          d.newUsers,
          formatMinutes(d.sttMinutes),
          d.chatRequests,
          d.errors,
          d.limited,
          d.fellBack,
          <>
            {formatCost(d.costUsd)}
            {d.costUnpriced && (
              <span title={unpriced} className="text-amber-400">
                *
              </span>
            )}
          </>,
        ])}
      />
    </Section>
  );
}

export function ModelTable({ models }: { models: readonly ModelUsage[] }) {
  useUiLanguage();
  const grouped = (n: number) => localeNumber(n, uiLocale());
  return (
    <Section title={bilingual_text("按模型", "By model")}>
      {models.length === 0 ? (
        <Empty testId="models-empty" text={bilingual_text("暂无请求", "No requests")} />
      ) : (
        <Table
          testId="model-table"
          head={[
            bilingual_text("模型", "Model"),
            bilingual_text("请求", "Requests"),
            bilingual_text("失败", "Errors"),
            bilingual_text("音频分钟", "Audio min"),
            bilingual_text("输入/输出 token", "In/out tokens"),
            bilingual_text("延迟 p50 / p95", "Latency p50 / p95"),
            bilingual_text("成本", "Cost"),
          ]}
          rows={models.map((m) => [
            `${m.vendor}/${m.model}`,
            m.requests,
            `${m.errors} (${percentage(m.errors, m.requests)})`,
            formatMinutes(m.sttMinutes),
            `${grouped(m.inputTokens)} / ${grouped(m.outputTokens)}`,
            `${m.p50LatencyMs ?? "—"} / ${m.p95LatencyMs ?? "—"} ms`,
            formatCost(m.costUsd),
          ])}
        />
      )}
    </Section>
  );
}

export function TopUsersTable({ users }: { users: readonly TopUser[] }) {
  useUiLanguage();
  return (
    <Section title={bilingual_text("用量最多的用户", "Top users")}>
      {users.length === 0 ? (
        <Empty testId="users-empty" text={bilingual_text("暂无用户", "No users")} />
      ) : (
        <Table
          testId="users-table"
          head={[
            bilingual_text("邮箱", "Email"),
            bilingual_text("使用分钟", "Minutes"),
            bilingual_text("请求", "Requests"),
            bilingual_text("剩余分钟", "Min left"),
            bilingual_text("最近使用", "Last used"),
          ]}
          rows={users.map((u) => [
            u.email ?? u.userId.slice(0, 8),
            formatMinutes(u.sttMinutes),
            u.requests,
            formatMinutes(u.balanceMinutes),
            formatTime(u.lastSeen),
          ])}
        />
      )}
    </Section>
  );
}

export function FeedbackList({ feedback }: { feedback: readonly FeedbackItem[] }) {
  useUiLanguage();
  return (
    <Section title={bilingual_text("最近反馈", "Recent feedback")}>
      {feedback.length === 0 ? (
        <Empty testId="feedback-empty" text={bilingual_text("暂无反馈", "No feedback")} />
      ) : (
        <ul className="space-y-2">
          {feedback.map((f) => (
            <li key={f.id} data-testid="feedback-item" className="rounded-xl border border-fg/10 bg-fg/[0.03] p-3 text-xs">
              <div className="mb-1 flex justify-between gap-3 text-neutral-500">
                <span data-testid="feedback-from">
                  {"#" + f.id + " · " + (f.email ?? bilingual_text("（已删除账号）", "(deleted account)")) + " · v" + (f.appVersion ?? "?")}
                </span>
                <span className="shrink-0 tabular-nums">{formatTime(f.createdAt)}</span>
              </div>
              <p className="whitespace-pre-wrap break-words text-neutral-200">{f.message}</p>
            </li>
          ))}
        </ul>
      )}
    </Section>
  );
}
