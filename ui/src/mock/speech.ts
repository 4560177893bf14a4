// Reading a question aloud. The engine is the platform's speech synthesis behind a small
// interface; the voice choice, rate and time-out are decided here so they can be tested.
import type { MockLanguage } from "./types";

export interface SpeechVoice {
  lang: string;
}

export interface Utterance {
  text: string;
  lang: string;
  rate: number;
  /** Absent: the engine's default voice. */
  voice?: SpeechVoice;
  onEnd(): void;
  onError(): void;
}

export interface SpeechEngine {
  voices(): readonly SpeechVoice[];
  speak(utterance: Utterance): void;
  /** Stops all speech, queued or in progress. */
  cancel(): void;
}

export interface SpeechTimers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface SpeechHandle {
  /** Completes once: at the end, an error, the time-out or `cancel`. */
  done: Promise<void>;
  cancel(): void;
}

export const SPEECH_TIMEOUT_CAP_MS = 60_000;

/** An engine that stops reporting still must not hold the question forever. */
export function readingTimeoutMs(text: string, language: MockLanguage): number {
  const perChar = language === "zh" ? 300 : 90;
  return Math.min(SPEECH_TIMEOUT_CAP_MS, 2000 + Array.from(text).length * perChar);
}

export function speakText(engine: SpeechEngine | null, timers: SpeechTimers, text: string, language: MockLanguage): SpeechHandle {
  if (!engine) return { done: Promise.resolve(), cancel: () => {} };

  let finish!: () => void;
  const done = new Promise<void>((resolve) => (finish = resolve));
  let settled = false;
  const settle = () => {
    if (settled) return;
    settled = true;
    timers.clearTimeout(timer);
    finish();
  };

  const voice = engine.voices().find((v) => v.lang.toLowerCase().startsWith(language));
  engine.cancel();
  const timer = timers.setTimeout(settle, readingTimeoutMs(text, language));
  engine.speak({
    text,
    lang: language === "zh" ? "zh-CN" : "en-US",
    rate: language === "zh" ? 1.05 : 1,
    ...(voice ? { voice } : {}),
    onEnd: settle,
    onError: settle,
  });
  return {
    done,
    cancel: () => {
      engine.cancel();
      settle();
    },
  };
}
