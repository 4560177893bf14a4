export function silentWavB64(durationMs: number): string;
