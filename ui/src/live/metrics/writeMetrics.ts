import { Logger } from "../../base/log";
import { invoke as nativeInvoke, isInShell as nativeIsInShell } from "../../base/native";
import { turnDurations } from "./durations";
import type { TurnMetrics } from "./types";

export interface MetricsWriterDeps {
  isInShell: () => boolean;
  invoke: (cmd: string, args: Record<string, unknown>) => Promise<unknown>;
  now: () => number;
  log: Pick<Logger, "info" | "warn">;
}

const pad = (n: number, width = 2) => String(n).padStart(width, "0");

/** Local calendar day of a time, as the metrics log names its day files (YYYY-MM-DD). */
export function localDay(ms: number): string {
  const d = new Date(ms);
  return `${pad(d.getFullYear(), 4)}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/** Builds `writeTurnMetrics` over the given bridge; the app uses the default instance below. */
export function createMetricsWriter(deps: MetricsWriterDeps): (metrics: TurnMetrics) => void {
  return (metrics) => {
    deps.log.info("Turn metrics", { ...turnDurations(metrics), outcome: metrics.outcome, turnId: metrics.turnId });
    if (!deps.isInShell()) return;
    // A turn belongs to the day it was committed on, even when its answer ends after midnight.
    const date = localDay(metrics.t4 ?? deps.now());
    let pending: Promise<unknown>;
    try {
      pending = deps.invoke("append_metrics", { date, line: JSON.stringify(metrics) });
    } catch (error) {
      pending = Promise.reject(error);
    }
    pending.catch((error: unknown) => deps.log.warn("Failed to persist metrics", { error }));
  };
}

let defaultWriter: ((metrics: TurnMetrics) => void) | null = null;

/** Logs the turn's durations and appends its line to today's metrics file; never fails. */
export function writeTurnMetrics(metrics: TurnMetrics): void {
  defaultWriter ??= createMetricsWriter({
    isInShell: nativeIsInShell,
    invoke: (cmd, args) => nativeInvoke(cmd, args),
    now: () => Date.now(),
    log: new Logger("Metrics"),
  });
  defaultWriter(metrics);
}
