import type { ReferenceHit } from "..";

/** Elapsed answer time as m:ss; a clock started in the future (or not at all) reads 0:00. */
export function formatClock(fromMs: number | null, nowMs: number): string {
  const seconds = fromMs === null ? 0 : Math.max(0, Math.floor((nowMs - fromMs) / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

/** Speech rms levels are small; the square root lifts quiet answers into view. */
export function meterPercent(level: number): number {
  return Math.round(Math.min(100, Math.sqrt(Math.max(0, level)) * 300));
}

/** Half a step is credited while answering, so the bar moves when the reading ends. */
export function progressPercent(index: number, total: number, answering: boolean): number {
  if (total <= 0) return 0;
  return ((index + (answering ? 0.5 : 0)) / total) * 100;
}

/** "question（46%）" for one retrieval hit. */
export function hitLabel(hit: ReferenceHit): string {
  return `${Array.from(hit.question).slice(0, 40).join("")}（${Math.round(hit.score * 100)}%）`;
}
