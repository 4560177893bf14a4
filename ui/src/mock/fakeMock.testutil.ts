// In-process stand-ins for the mock interview's collaborators: the capture tests' native
// bridge, a speech engine the test finishes by hand, a chat client routed by request kind and
// timers from vi's fake clock.
import { vi } from "vitest";
import { buildAnswerRequest } from "../answers";
import { FakeNative } from "../live/capture/fakeNative.testutil";
import type { KnowledgeBase } from "../knowledge";
import type { ChatRequest } from "../services/providers";
import type { TranscribeOptions } from "../services/stt";
import { MockInterviewController } from "./controller";
import type { SpeechEngine, Utterance } from "./speech";
import type { MockDeps, MockInputs, MockInterviewConfig } from "./types";

export { FakeNative };
export { deferred, flush } from "../live/capture/fakeNative.testutil";

/** Speaks until the test calls `end()`; `cancel` reports an error as browsers do. */
export class FakeSpeech implements SpeechEngine {
  readonly spoken: Utterance[] = [];
  installed: { lang: string; name?: string }[] = [];
  cancels = 0;
  private current: Utterance | null = null;

  voices = () => this.installed;
  speak = (u: Utterance) => {
    this.spoken.push(u);
    this.current = u;
  };
  cancel = () => {
    this.cancels++;
    const u = this.current;
    this.current = null;
    u?.onError();
  };
  end(): void {
    const u = this.current;
    this.current = null;
    u?.onEnd();
  }
  get speaking(): boolean {
    return this.current !== null;
  }
}

export type ChatReply = string | Error | ((request: ChatRequest) => AsyncIterable<string>);

/** JSON requests are question generation; the others are reference answers, keyed by question. */
export function routedChat(generation: ChatReply[], reference: (question: string) => ChatReply = () => "") {
  const requests: ChatRequest[] = [];
  const streamChat = async function* (request: ChatRequest): AsyncGenerator<string> {
    requests.push(request);
    const reply = request.json ? generation.shift() : reference(lastUserText(request));
    if (reply === undefined) throw new Error("unexpected generation request");
    if (reply instanceof Error) throw reply;
    if (typeof reply === "function") {
      yield* reply(request);
      return;
    }
    for (let i = 0; i < reply.length; i += 5) yield reply.slice(i, i + 5);
  };
  return { streamChat, requests, generationRequests: () => requests.filter((r) => r.json) };
}

function lastUserText(request: ChatRequest): string {
  const last = request.messages[request.messages.length - 1];
  const content = typeof last.content === "string" ? last.content : "";
  return /<question>([\s\S]*?)<\/question>/.exec(content)?.[1] ?? content;
}

export const questionsReply = (questions: string[]) =>
  JSON.stringify({ questions: questions.map((question) => ({ question, kind: "other" })) });

export const config = (overrides: Partial<MockInterviewConfig> = {}): MockInterviewConfig => ({
  focus: "mixed",
  count: 3,
  language: "en",
  speak: true,
  reference: false,
  ...overrides,
});

export function library(id: string, name: string, entries: Array<[question: string, answer: string]>): KnowledgeBase {
  return {
    id,
    name,
    updatedAt: 0,
    entries: entries.map(([question, answer], i) => ({ id: `${id}-${i}`, question, answer, tags: "", source: "manual", updatedAt: 0 })),
  };
}

export interface HarnessOptions {
  inputs?: Partial<MockInputs>;
  keys?: Record<string, string>;
  generation?: ChatReply[];
  reference?: (question: string) => ChatReply;
  libraries?: KnowledgeBase[];
  speech?: FakeSpeech | null;
}

export function makeHarness(options: HarnessOptions = {}) {
  const native = new FakeNative();
  const speech = options.speech === undefined ? new FakeSpeech() : options.speech;
  const chat = routedChat(options.generation ?? [], options.reference);
  const keys = options.keys ?? { groq: "key-groq", deepseek: "key-deepseek" };
  const transcribe = vi.fn<(wavB64: string, o: TranscribeOptions) => Promise<string>>(async () => "");
  const onComplete = vi.fn();
  const deps: MockDeps = {
    invoke: native.invoke,
    listen: native.listen,
    timers: {
      setTimeout: (fn, ms) => setTimeout(fn, ms),
      clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
    },
    now: () => Date.now(),
    readSecret: vi.fn((name: string) => keys[name] ?? ""),
    streamChat: chat.streamChat,
    transcribe,
    spendBalance: vi.fn(),
    markBalanceExhausted: vi.fn(),
    libraries: () => options.libraries ?? [],
    buildAnswerRequest,
    speech,
    random: () => 0,
    log: { debug: vi.fn(), info: vi.fn(), warn: vi.fn(), error: vi.fn() },
  };
  const inputs: MockInputs = {
    provider: "deepseek",
    model: "deepseek-chat",
    whisperProvider: "groq",
    profile: { resume: "", jobDescription: "", projectNotes: "", knowledgeBaseIds: [] },
    onComplete,
    ...options.inputs,
  };
  const controller = new MockInterviewController(deps, inputs);
  return { native, speech, chat, transcribe, onComplete, deps, inputs, controller, state: () => controller.state.get() };
}

export function selfSegment(tsStart: number, extra: Partial<{ tsEnd: number; wavB64: string; source: string }> = {}) {
  return { source: "self", segId: 1, tsStart, tsEnd: tsStart + 1000, wavB64: "UklGRg==", ...extra };
}
