import { useCallback, useEffect, useRef, useState } from "react";
import { Dialog, DialogHeader } from "../../base/lib";
import { LoaderCircle, RefreshCw, X } from "lucide-react";
import { fetchAdminStats } from "../../services/cloud";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { DailyChart } from "./DailyChart";
import { formatCost, percentage, requestTotals } from "./format";
import { DailyTable, FeedbackList, ModelTable, TopUsersTable } from "./Tables";
import { PERIODS, type AdminStats, type Period } from "./types";

export interface UsageDashboardProps {
  show: boolean;
  onClose: () => void;
  /** Fetches the figures for a period; the cloud API unless a test hands in a fake. */
  fetchStats?: (days: number) => Promise<AdminStats>;
}

// Where the backend keeps the price table that the costs are estimated from.
const PRICE_TABLE_LOCATION = "supabase/functions/zorv-api/stats";

const defaultFetch = (days: number) => fetchAdminStats(days) as Promise<AdminStats>;

/**
 * The operators' read-only view of the cloud service's usage. Keep it mounted while hidden: the
 * period and the last figures stay for the next opening, which fetches again.
 */
export function UsageDashboard({ show, onClose, fetchStats = defaultFetch }: UsageDashboardProps) {
  useUiLanguage();
  const [period, setPeriod] = useState<Period>(14);
  const [stats, setStats] = useState<AdminStats | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState("");
  // Only the latest request may change the view: a slow answer for an earlier period is dropped.
  const latest = useRef(0);
  const fetchRef = useRef(fetchStats);
  fetchRef.current = fetchStats;

  const load = useCallback(async (days: Period) => {
    const request = ++latest.current;
    setLoading(true);
    setError("");
    try {
      const answer = await fetchRef.current(days);
      if (request === latest.current) setStats(answer);
    } catch (failure) {
      if (request === latest.current) setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      if (request === latest.current) setLoading(false);
    }
  }, []);

  useEffect(() => {
    if (show) void load(period);
  }, [show, period, load]);

  if (!show) return null;

  const closeLabel = bilingual_text("关闭运营看板", "Close admin dashboard");
  const refreshLabel = bilingual_text("刷新", "Refresh");

  return (
    <Dialog open onClose={onClose} layer={60} backdropTestId="usage-backdrop" className="flex max-h-[92vh] w-full max-w-[56rem] flex-col">
      <DialogHeader
        title={bilingual_text("运营看板", "Admin dashboard")}
        className="flex flex-wrap items-center gap-2 px-5 pt-4 pb-3"
        titleClassName="mr-auto text-base font-semibold text-neutral-50"
        close={{
          label: closeLabel,
          title: closeLabel,
          className: "rounded-md p-1.5 text-neutral-400 hover:bg-fg/5 hover:text-neutral-100",
          children: <X aria-hidden className="size-4" />,
        }}
      >
        <div className="flex rounded-lg border border-fg/10 p-0.5">
          {PERIODS.map((days) => (
            <button
              key={days}
              type="button"
              aria-pressed={days === period}
              onClick={() => setPeriod(days)}
              className={`rounded-md px-2.5 py-1 text-xs ${
                days === period ? "bg-fg/15 text-neutral-50" : "text-neutral-400 hover:text-neutral-100"
              }`}
            >
              {bilingual_text(days + " 天", days + "d")}
            </button>
          ))}
        </div>
        <button
          type="button"
          aria-label={refreshLabel}
          title={refreshLabel}
          disabled={loading}
          onClick={() => void load(period)}
          className="rounded-md p-1.5 text-neutral-400 hover:bg-fg/5 hover:text-neutral-100 disabled:opacity-60"
        >
          <RefreshCw aria-hidden className={`size-4 ${loading ? "animate-spin" : ""}`} />
        </button>
      </DialogHeader>

      <div className="hud-scroll min-h-0 flex-1 space-y-5 overflow-y-auto px-5 pb-5">
        {error && (
          <p data-testid="usage-error" className="text-sm text-red-400">
            {error}
          </p>
        )}
        {loading && !stats && (
          <div data-testid="usage-spinner" className="flex justify-center py-10 text-neutral-500">
            <LoaderCircle aria-hidden className="size-6 animate-spin" />
          </div>
        )}
        {stats && <Figures stats={stats} />}
      </div>
    </Dialog>
  );
}

function Card({ label, value, hint }: { label: string; value: string | number; hint?: string }) {
  return (
    <div data-testid="usage-card" className="rounded-xl border border-fg/10 bg-fg/[0.03] p-3">
      <p className="text-xs text-neutral-500">{label}</p>
      <p className="mt-1 text-lg font-semibold text-neutral-50 tabular-nums">{value}</p>
      {hint && <p className="text-[11px] text-neutral-500">{hint}</p>}
    </div>
  );
}

function Figures({ stats }: { stats: AdminStats }) {
  const { days, totals, daily } = stats;
  const sums = requestTotals(daily);
  return (
    <>
      <div className="grid grid-cols-2 gap-2 sm:grid-cols-5">
        <Card label={bilingual_text("注册用户", "Users")} value={totals.users} />
        <Card label={bilingual_text("24 小时活跃", "Active 24h")} value={totals.active1d} />
        <Card
          label={bilingual_text("7 天活跃", "Active 7d")}
          value={totals.active7d}
          hint={bilingual_text("30 天 " + totals.active30d, "30d " + totals.active30d)}
        />
        <Card
          label={bilingual_text(days + " 天使用", "Usage, " + days + "d")}
          value={bilingual_text(Math.round(totals.sttMinutes) + " 分钟", Math.round(totals.sttMinutes) + " min")}
        />
        <Card
          label={bilingual_text(days + " 天上游成本", "Upstream cost, " + days + "d")}
          value={formatCost(totals.costUsd)}
          hint={bilingual_text("按价格表估算", "Estimated from price table")}
        />
      </div>
      <DailyChart daily={daily} />
      <p data-testid="request-summary" className="text-xs text-neutral-400 tabular-nums">
        {bilingual_text(
          "请求 " +
            sums.requests +
            " 次 · 失败率 " +
            percentage(sums.errors, sums.requests) +
            " · 限流（429） " +
            sums.limited +
            " 次 · 切换备用 " +
            percentage(sums.fellBack, sums.requests),
          sums.requests +
            " requests · error rate " +
            percentage(sums.errors, sums.requests) +
            " · rate-limited (429) " +
            sums.limited +
            " · fallback " +
            percentage(sums.fellBack, sums.requests),
        )}
      </p>
      <DailyTable daily={daily} />
      <ModelTable models={stats.models} />
      <TopUsersTable users={stats.topUsers} />
      <FeedbackList feedback={stats.feedback} />
      <p data-testid="usage-footnote" className="text-[11px] text-neutral-500">
        {bilingual_text(
          "按 " + stats.timezone + " 时区划分日期。成本按 " + PRICE_TABLE_LOCATION + " 的价格表估算，以厂商账单为准。",
          "Days are in the " +
            stats.timezone +
            " time zone. Costs are estimated from the price table in " +
            PRICE_TABLE_LOCATION +
            "; vendor bills are authoritative.",
        )}
      </p>
    </>
  );
}
