import { useState } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { barHeight, chartScale, dayLabel, formatCost, formatMinutes } from "./format";
import type { DailyUsage } from "./types";

/** Listening minutes per day as bars, oldest at the left; pointing at a bar names its figures. */
export function DailyChart({ daily }: { daily: readonly DailyUsage[] }) {
  useUiLanguage();
  const [hovered, setHovered] = useState<number | null>(null);
  const scale = chartScale(daily);
  const focus = hovered === null ? undefined : daily[hovered];
  const caption = focus
    ? bilingual_text(
        `${focus.day} · ${formatMinutes(focus.sttMinutes)} 分钟 · ${focus.activeUsers} 位活跃 · 成本 ${formatCost(focus.costUsd)}`,
        `${focus.day} · ${formatMinutes(focus.sttMinutes)} min · ${focus.activeUsers} active · cost ${formatCost(focus.costUsd)}`,
      )
    : bilingual_text(`最高 ${Math.round(scale)} 分钟`, `Max ${Math.round(scale)} min`);

  return (
    <section className="rounded-xl border border-fg/10 bg-fg/[0.03] p-3">
      <div className="mb-2 flex items-baseline justify-between gap-3">
        <h3 className="text-sm font-medium text-neutral-200">{bilingual_text("每日使用分钟", "Minutes used per day")}</h3>
        <span data-testid="chart-caption" className="truncate text-xs text-neutral-500 tabular-nums">
          {caption}
        </span>
      </div>
      <div
        role="img"
        aria-label={bilingual_text("每日使用分钟柱状图，明细见下方表格", "Listening minutes per day; details in the table below")}
        className="flex h-32 items-end gap-[2px]"
        onMouseLeave={() => setHovered(null)}
      >
        {daily.map((day, index) => {
          const height = barHeight(day.sttMinutes, scale);
          return (
            <div
              key={day.day}
              data-testid="chart-day"
              className="flex h-full min-w-0 flex-1 items-end"
              onMouseEnter={() => setHovered(index)}
            >
              {height > 0 && (
                <div
                  data-testid="chart-bar"
                  style={{ height: `${height}%` }}
                  className={`w-full rounded-t-sm ${hovered === index ? "bg-blue-300" : "bg-blue-500/80"}`}
                />
              )}
            </div>
          );
        })}
      </div>
      {daily.length > 0 && (
        <div className="mt-1 flex justify-between text-[11px] text-neutral-500 tabular-nums">
          <span>{dayLabel(daily[0].day)}</span>
          <span>{dayLabel(daily[daily.length - 1].day)}</span>
        </div>
      )}
    </section>
  );
}
