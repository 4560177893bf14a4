// In-process stand-ins for the controller's collaborators: the capture tests' native bridge,
// scripted transcription, and timers from vi's fake clock.
import { vi } from "vitest";
import { FakeNative } from "./capture/fakeNative.testutil";
import type { Classification } from "./pipeline";
import type { TranscribeOptions } from "../services/stt";
import { LiveListeningController } from "./controller";
import type { ListeningInputs, LiveDeps } from "./types";

export { FakeNative, deferred, flush } from "./capture/fakeNative.testutil";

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

let nextSeg = 1;
export function segment(source: "remote" | "self", extra: Partial<{ segId: number; tsStart: number; tsEnd: number; wavB64: string }> = {}) {
  const now = Date.now();
  return { source, segId: nextSeg++, tsStart: now - 1000, tsEnd: now, wavB64: "UklGRg==", ...extra };
}
