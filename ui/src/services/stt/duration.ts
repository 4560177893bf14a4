const WAV_HEADER_BYTES = 44;
/** 16 kHz mono 16-bit. */
const BYTES_PER_MS = 32;

/** Audio length of a base64 segment WAV, from its size alone. */
export function segmentDurationMs(wavB64: string): number {
  let bytes = Math.floor((wavB64.length * 3) / 4);
  if (wavB64.endsWith("==")) bytes -= 2;
  else if (wavB64.endsWith("=")) bytes -= 1;
  return Math.round(Math.max(0, bytes - WAV_HEADER_BYTES) / BYTES_PER_MS);
}
