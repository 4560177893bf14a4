import { localeDateTime } from "../../base/i18n";
import type { DailyUsage } from "./types";

/** "—" when unknown, "<$0.01" for a tiny positive cost, else dollars with two decimals. */
export function formatCost(usd: number | null | undefined): string {
  if (usd === null || usd === undefined) return "—";
  if (usd > 0 && usd < 0.01) return "<$0.01";
  return "$" + usd.toFixed(2);
}

/** A share in percent: one decimal below 10 %, none above; "—" for a whole of 0. */
export function percentage(part: number, whole: number): string {
  if (whole === 0) return "—";
  const ratio = part / whole;
  return (ratio * 100).toFixed(ratio < 0.1 ? 1 : 0) + "%";
}

/** "03-04" for "2025-03-04". */
export const dayLabel = (day: string): string => day.slice(5);

/** A backend time in the user's own local date and time. */
export const formatTime = (time: string | number): string => localeDateTime(new Date(time));

/** Fractional minutes for tables and captions, to one decimal. */
export const formatMinutes = (minutes: number): string => String(Math.round(minutes * 10) / 10);

export interface RequestTotals {
  requests: number;
  errors: number;
  limited: number;
  fellBack: number;
}

export function requestTotals(daily: readonly DailyUsage[]): RequestTotals {
  const totals = { requests: 0, errors: 0, limited: 0, fellBack: 0 };
  for (const day of daily) {
    totals.requests += day.requests;
    totals.errors += day.errors;
    totals.limited += day.limited;
    totals.fellBack += day.fellBack;
  }
  return totals;
}

/** The chart's full height in minutes: the busiest day, at least 1 so empty periods draw flat. */
export const chartScale = (daily: readonly DailyUsage[]): number => Math.max(1, ...daily.map((d) => d.sttMinutes));

/** A bar's height in percent: none for an idle day, else at least 2 % so small days stay visible. */
export const barHeight = (minutes: number, scale: number): number => (minutes === 0 ? 0 : Math.max(2, (minutes / scale) * 100));
