// In-process stand-ins for the controller's collaborators: a native bridge that records commands
// and listeners in one ordered log, scripted transcription, and timers from vi's fake clock.
import { vi } from "vitest";
import { fakeArgsError } from "../../tests/fakes/commandArgs.mjs";
import type { NativeEvent } from "../native";
import type { Classification } from "../pipeline";
import type { TranscribeOptions } from "../stt";
import { LiveListeningController } from "./controller";
import type { ListeningInputs, LiveDeps } from "./types";

export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(error: unknown): void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

type Handler = (args: Record<string, unknown>) => unknown;

export class FakeNative {
  /** "listen:<event>", "unlisten:<event>" and command names, in the order they happened. */
  readonly log: string[] = [];
  readonly calls: Array<{ cmd: string; args: Record<string, unknown> }> = [];
  private readonly handlers = new Map<string, Handler>();
  private readonly listeners = new Map<string, Set<(e: NativeEvent) => void>>();
  /** Events whose `listen` fails. */
  readonly failListen = new Set<string>();

  constructor() {
    this.handle("start_capture", () => ({ devices: ["remote: Speakers (48000Hz, 2ch)"] }));
    this.handle("stop_capture", () => null);
    this.handle("capture_device_changed", () => false);
  }

  handle(cmd: string, handler: Handler): void {
    this.handlers.set(cmd, handler);
  }

  invoke = async (cmd: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    this.log.push(cmd);
    this.calls.push({ cmd, args });
    const handler = this.handlers.get(cmd);
    if (!handler) throw `Command ${cmd} not found`;
    const argsError = fakeArgsError(cmd, args); // what the shell would refuse or ignore
    if (argsError) throw argsError;
    return handler(args);
  };

  listen = async (event: string, handler: (e: NativeEvent) => void): Promise<() => void> => {
    if (this.failListen.has(event)) throw `cannot listen to ${event}`;
    this.log.push("listen:" + event);
    const set = this.listeners.get(event) ?? new Set();
    this.listeners.set(event, set);
    set.add(handler);
    return () => {
      this.log.push("unlisten:" + event);
      set.delete(handler);
    };
  };

  emit(event: string, payload: unknown): void {
    for (const handler of [...(this.listeners.get(event) ?? [])]) handler({ event, payload });
  }

  listenerCount(event: string): number {
    return this.listeners.get(event)?.size ?? 0;
  }

  callsTo(cmd: string) {
    return this.calls.filter((c) => c.cmd === cmd);
  }
}

export function makeInputs(overrides: Partial<ListeningInputs> = {}): ListeningInputs {
  return {
    whisperProvider: "groq",
    language: "zh",
    profile: { resume: "", jobDescription: "", projectNotes: "" },
    provider: "groq",
    model: "qwen/qwen3.8-27b",
    autoAsk: true,
    recordSelf: false,
    scenario: "interview",
    speculate: vi.fn(() => null),
    cancelSpeculation: vi.fn(),
    retractLast: vi.fn(),
    answer: vi.fn(() => "sent" as const),
    ...overrides,
  };
}

export const question = (text: string): Classification => ({ isQuestion: true, type: "behavioral", question: text, source: "llm" });

export function makeHarness(inputOverrides: Partial<ListeningInputs> = {}) {
  const native = new FakeNative();
  const transcribe = vi.fn<(wavB64: string, options: TranscribeOptions) => Promise<string>>(async () => "");
  const deps: LiveDeps = {
    invoke: native.invoke,
    listen: native.listen,
    timers: {
      setTimeout: (fn, ms) => setTimeout(fn, ms),
      clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
      setInterval: (fn, ms) => setInterval(fn, ms),
      clearInterval: (h) => clearInterval(h as ReturnType<typeof setInterval>),
    },
    now: () => Date.now(),
    transcribe,
    readSecret: vi.fn((name: string) => (name === "groq" || name === "zorv" ? "key-" + name : "")),
    isRestoringSession: vi.fn(() => false),
    spendBalance: vi.fn(),
    markBalanceExhausted: vi.fn(),
    refreshAccount: vi.fn(async () => undefined),
    pickClassifierModel: vi.fn(() => ({ provider: "groq", model: "qwen/qwen3.8-27b", apiKey: "key-groq" })),
    classifyUtterance: vi.fn(async (text: string) => question(text)),
    writeTurnMetrics: vi.fn(),
    log: { debug: vi.fn(), info: vi.fn(), warn: vi.fn(), error: vi.fn() },
  };
  const inputs = makeInputs(inputOverrides);
  const controller = new LiveListeningController(deps, inputs);
  return { native, deps, transcribe, inputs, controller, state: () => controller.state.get() };
}

/** Lets pending promise callbacks run without moving the fake clock. */
export const flush = () => vi.advanceTimersByTimeAsync(0);

let nextSeg = 1;
export function segment(source: "remote" | "self", extra: Partial<{ segId: number; tsStart: number; tsEnd: number; wavB64: string }> = {}) {
  const now = Date.now();
  return { source, segId: nextSeg++, tsStart: now - 1000, tsEnd: now, wavB64: "UklGRg==", ...extra };
}
