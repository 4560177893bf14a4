/** One piece of a "verbose_json" answer. */
export interface VerbosePiece {
  text?: unknown;
  avg_logprob?: unknown;
  no_speech_prob?: unknown;
  compression_ratio?: unknown;
}

const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** Whisper's own scores say whether a piece was really heard or made up over noise. */
export function isReliablePiece(piece: VerbosePiece): boolean {
  const avg = num(piece.avg_logprob);
  if (avg < -1) return false;
  if (num(piece.no_speech_prob) > 0.6 && avg < -0.5) return false;
  return num(piece.compression_ratio) <= 2.4;
}
