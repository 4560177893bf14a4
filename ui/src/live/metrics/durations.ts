import type { TurnDurations, TurnMetrics } from "./types";

function span(from: number | undefined, to: number | undefined): number | undefined {
  return from === undefined || to === undefined ? undefined : to - from;
}

/** The durations whose two times both exist. */
export function turnDurations(m: TurnMetrics): TurnDurations {
  const out: TurnDurations = {};
  const speechToFirstMs = span(m.t0, m.t5);
  const sttMs = span(m.t0, m.t2);
  const commitMs = span(m.t0, m.t4);
  const answerMs = span(m.t4, m.t5);
  if (speechToFirstMs !== undefined) out.speechToFirstMs = speechToFirstMs;
  if (sttMs !== undefined) out.sttMs = sttMs;
  if (commitMs !== undefined) out.commitMs = commitMs;
  if (answerMs !== undefined) out.answerMs = answerMs;
  return out;
}
