// Per-turn timing records of live listening.
//
//   turnDurations(metrics)     -> {speechToFirstMs, sttMs, commitMs, answerMs} (present ones only)
//   writeTurnMetrics(metrics)  -> logs "Turn metrics" and, inside the shell, appends one JSON line
//                                 through "append_metrics" under the local day of t4; never throws.
//   createMetricsWriter(deps)  -> the same over an injected bridge (tests).
export type { TurnMetrics, TurnDurations, TurnOutcome, ClassifierSource } from "./types";
export { turnDurations } from "./durations";
export { writeTurnMetrics, createMetricsWriter, localDay, type MetricsWriterDeps } from "./writeMetrics";
