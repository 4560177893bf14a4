import type { ToneContext, ToneOutput } from "./types";

const TONES = [
  { frequency: 660, at: 0 },
  { frequency: 880, at: 0.65 },
];
const CLOSE_AFTER_MS = 1500;

/** Two short sine beeps so the user has something playing; false when there is no audio output. */
export function playTestSound(
  createContext: ToneOutput,
  setTimer: (fn: () => void, ms: number) => unknown = (fn, ms) => globalThis.setTimeout(fn, ms),
): boolean {
  let ctx: ToneContext | null;
  try {
    ctx = createContext();
  } catch {
    ctx = null;
  }
  if (!ctx) return false;
  const now = ctx.currentTime;
  for (const tone of TONES) {
    const start = now + tone.at;
    const osc = ctx.createOscillator();
    const gain = ctx.createGain();
    osc.type = "sine";
    osc.frequency.value = tone.frequency;
    gain.gain.setValueAtTime(0, start);
    gain.gain.linearRampToValueAtTime(0.2, start + 0.03);
    gain.gain.setValueAtTime(0.2, start + 0.45);
    gain.gain.linearRampToValueAtTime(0, start + 0.5);
    osc.connect(gain);
    gain.connect(ctx.destination);
    osc.start(start);
    osc.stop(start + 0.55);
  }
  const opened = ctx;
  setTimer(() => void Promise.resolve(opened.close()).catch(() => undefined), CLOSE_AFTER_MS);
  return true;
}

/** The page's audio output, or null where the web view has none. */
export const browserToneOutput: ToneOutput = () => {
  const Ctor =
    (globalThis as { AudioContext?: new () => ToneContext }).AudioContext ??
    (globalThis as { webkitAudioContext?: new () => ToneContext }).webkitAudioContext;
  return Ctor ? new Ctor() : null;
};
