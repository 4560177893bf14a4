import { bilingual_text, localeDate, localeTime, uiLocale } from "../../base/i18n";

const DAY_MS = 86_400_000;
const pad = (n: number) => String(n).padStart(2, "0");

/** Local "YYYY-MM-DD HH:MM". */
export function dateTimeLabel(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

/** Local "MM-DD". */
export function monthDayLabel(ms: number): string {
  const d = new Date(ms);
  return `${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/** Today's time, "Yesterday", "3 days ago", then the short month and day. */
export function relativeDayLabel(time: number, now: number): string {
  const days = Math.floor((now - time) / DAY_MS);
  if (days <= 0) return localeTime(time, uiLocale(), { hour: "2-digit", minute: "2-digit" });
  if (days === 1) return bilingual_text("昨天", "Yesterday");
  if (days < 7) return bilingual_text(`${days} 天前`, `${days} days ago`);
  return localeDate(time, uiLocale(), { month: "short", day: "numeric" });
}
