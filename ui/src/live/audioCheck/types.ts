import type { CaptureDeps } from "../capture";

/** The state of one source's test. */
export type SourceCheck = "idle" | "testing" | "passed" | "failed";

export interface AudioCheckState {
  remote: SourceCheck;
  mic: SourceCheck;
  /** Last rms values, 0..1. */
  remoteLevel: number;
  micLevel: number;
  /** Device lines from start_capture, e.g. "remote: Speakers (48000Hz, 2ch)". */
  devices: string[];
  error: string | null;
  testing: boolean;
}

export interface AudioCheckTimers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

/** What the check touches outside itself, so tests can drive it with a fake bridge and clock. */
export interface AudioCheckDeps extends CaptureDeps {
  timers: AudioCheckTimers;
  /** Native messages are Chinese; this gives the text for the current UI language. */
  translate(message: string): string;
}

/** The few Web Audio calls the test tone needs; a real AudioContext satisfies it. */
export interface ToneContext {
  readonly currentTime: number;
  readonly destination: unknown;
  createOscillator(): ToneOscillator;
  createGain(): ToneGain;
  close(): Promise<void> | void;
}

export interface ToneParam {
  setValueAtTime(value: number, time: number): unknown;
  linearRampToValueAtTime(value: number, time: number): unknown;
}

export interface ToneOscillator {
  type: string;
  frequency: { value: number };
  connect(node: unknown): unknown;
  start(when: number): void;
  stop(when: number): void;
}

export interface ToneGain {
  gain: ToneParam;
  connect(node: unknown): unknown;
}

/** Creates an output context, or null when the page has none. */
export type ToneOutput = () => ToneContext | null;

/**
 * Who may use cloud time, as the application root sees it. "cloud" carries the remaining seconds,
 * absent while they are still being fetched.
 */
export type AccountStatus = { kind: "restoring" } | { kind: "setup" } | { kind: "cloud"; balanceSeconds?: number } | { kind: "byok" };

export type RowStatus = "ok" | "warn" | "bad" | "busy" | "todo";
