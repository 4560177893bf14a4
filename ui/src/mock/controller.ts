// One practice run: questions generated (or the built-in set), each read aloud, the microphone's
// answers transcribed, optional reference answers streamed, and the run saved as a record.
//
// The capture session's epoch guards every asynchronous step, so late results of a quit or
// finished run never touch a later one.
import { CaptureSession, type AudioHandlers, type AudioSegmentPayload } from "../live/capture";
import { QuotaExhaustedError } from "../services/cloud";
import { appendTranscript } from "../history";
import { isPreparedHit, retrieveKnowledge } from "../knowledge";
import { createSharedValue, type SharedValue } from "../base/lib";
import { nativeErrorMessage } from "../base/native";
import { translateNativeError } from "../base/nativeErrors";
import { isAbortError, type ChatMessage } from "../services/providers";
import { segmentDurationMs } from "../services/stt";
import { fallbackQuestions } from "./fallbackQuestions";
import { generateMockQuestions } from "./generateQuestions";
import { questionBank } from "./questionBank";
import { mockQuestionPrompt } from "./questionPrompt";
import { buildMockRecord } from "./record";
import { speakText, type SpeechHandle } from "./speech";
import { quotaExhaustedText } from "./texts";
import type { MockDeps, MockInputs, MockInterviewConfig, MockState, ReferenceAnswer, ReferenceHit } from "./types";

export const MOCK_AUDIO_EVENTS = ["audio:segment", "audio:level", "audio:error"] as const;
/** Time for the last segment event to arrive after capture stopped. */
export const LAST_SEGMENT_WAIT_MS = 150;
export const SETTLE_LIMIT_MS = 20_000;
/** Answers shown under a question may begin this long before its answer window opened. */
export const ANSWER_LEAD_MS = 1500;

interface SpeakingWindow {
  from: number;
  /** Null while the reading goes on. */
  to: number | null;
}

export function initialMockState(): MockState {
  return {
    phase: "idle",
    config: null,
    questions: [],
    index: 0,
    asked: [],
    transcript: [],
    references: {},
    level: 0,
    error: null,
    usedFallback: false,
  };
}

const errorText = (error: unknown) => (error instanceof Error ? error.message : String(error));

export class MockInterviewController {
  readonly state: SharedValue<MockState>;
  private inputs: MockInputs;
  private readonly capture: CaptureSession;

  private running = false;
  private finishing = false;
  private token = new AbortController();
  private windows: SpeakingWindow[] = [];
  private readonly referenceRequested = new Set<number>();
  private readonly pendingTranscriptions = new Set<Promise<void>>();
  private readonly pendingReferences = new Set<Promise<void>>();
  private speech: SpeechHandle | null = null;

  constructor(
    private readonly deps: MockDeps,
    inputs: MockInputs,
  ) {
    this.inputs = inputs;
    this.state = createSharedValue(initialMockState());
    this.capture = new CaptureSession(deps);
  }

  /** The root passes the latest inputs on every render. */
  setInputs(inputs: MockInputs): void {
    this.inputs = inputs;
  }

  // --- run -------------------------------------------------------------------------------

  async start(config: MockInterviewConfig): Promise<void> {
    if (this.running) return;
    this.running = true;
    this.finishing = false;
    const run = this.capture.epoch;
    this.windows = [];
    this.referenceRequested.clear();
    this.token = new AbortController();
    const signal = this.token.signal;
    this.patch({
      ...initialMockState(),
      phase: "preparing",
      config,
    });

    const { provider, model, profile } = this.inputs;
    const bank = questionBank(profile.knowledgeBaseIds, this.deps.libraries(), this.deps.random);
    const outcome = await generateMockQuestions(mockQuestionPrompt(profile, config, bank), {
      provider,
      model,
      apiKey: this.deps.readSecret(provider),
      count: config.count,
      signal,
      streamChat: this.deps.streamChat,
      log: this.deps.log,
    });
    // A finish while preparing ends the run by itself; nothing must start after it.
    if (outcome === "cancelled" || !this.current(run) || this.finishing) return;
    const generated = outcome.questions;
    this.patch({
      questions: generated ?? fallbackQuestions(config.language, config.focus, config.count),
      usedFallback: generated === undefined,
    });

    try {
      // All three listeners stand before capture starts, so no early segment is missed. Null
      // when a quit or finish came meanwhile: that ends the run by itself.
      const devices = await this.capture.open({ remote: false, self: true }, this.handlers(run));
      if (devices === null) return;
    } catch (error) {
      this.deps.log.error("Failed to start capture", error);
      this.cancelSpeech();
      this.running = false;
      this.patch({ phase: "idle", error: translateNativeError(nativeErrorMessage(error)) });
      return;
    }
    this.deps.log.info("Mock interview started", { questions: this.state.get().questions.length, fallback: generated === undefined });
    void this.ask(0);
  }

  /** The three listeners of a run, in the order of MOCK_AUDIO_EVENTS. */
  private handlers(run: number): AudioHandlers {
    return {
      "audio:segment": (p) => {
        if (p.source === "self") this.answerSegment(run, p);
      },
      "audio:level": (p) => {
        if (p.source === "self") this.patch({ level: typeof p.rms === "number" ? p.rms : 0 });
      },
      "audio:error": (p) => {
        this.patch({ error: translateNativeError(String(p.message)) });
      },
    };
  }

  private async ask(i: number): Promise<void> {
    const run = this.capture.epoch;
    const { questions, config } = this.state.get();
    const question = questions[i];
    if (question === undefined || !config || !this.running) return;
    this.patch({ index: i });
    if (config.reference) this.requestReference(i);

    const window: SpeakingWindow = { from: this.deps.now(), to: null };
    this.windows.push(window);
    this.patch({ phase: "speaking" });
    if (config.speak) {
      await this.read(question, config);
      if (!this.current(run)) return;
    }
    const t = this.deps.now();
    window.to = t;
    this.patch({ asked: [...this.state.get().asked, { question, askedAt: window.from, answerFrom: t }] });
    // A finish that came during the reading already shows "saving".
    if (!this.finishing) this.patch({ phase: "answering" });
  }

  private async read(text: string, config: MockInterviewConfig): Promise<void> {
    const handle = speakText(this.deps.speech, this.deps.timers, text, config.language);
    this.speech = handle;
    await handle.done;
    if (this.speech === handle) this.speech = null;
  }

  next(): void {
    // Only from the answer window: a second call while the next question is being read would
    // ask that question twice.
    if (!this.running || this.finishing || this.state.get().phase !== "answering") return;
    const { asked, questions } = this.state.get();
    if (asked.length < questions.length) void this.ask(asked.length);
    else void this.finish();
  }

  async finish(): Promise<void> {
    if (!this.running || this.finishing) return;
    const run = this.capture.epoch;
    this.finishing = true;
    this.cancelSpeech();
    this.patch({ phase: "saving" });
    // The listeners stay until the wait is over: the capture's last segment arrives after the stop.
    await this.capture.stopCapture();
    await this.wait(LAST_SEGMENT_WAIT_MS);
    await this.settle();
    if (!this.current(run)) return;

    this.capture.end();
    this.cancelSpeech();
    this.running = false;
    this.patch({ level: 0, phase: "idle" });
    const { asked, transcript, references } = this.state.get();
    this.deps.log.info("Mock interview finished", { asked: asked.length, answers: transcript.length });
    if (asked.length === 0) return;
    const texts = asked.map((_, i) => references[i]?.text);
    this.inputs.onComplete(buildMockRecord(asked, transcript, this.deps.now(), texts));
  }

  /** Waits for every pending request, including ones started meanwhile, for at most the limit. */
  private async settle(): Promise<void> {
    let timedOut = false;
    let timer: unknown;
    const limit = new Promise<void>((resolve) => {
      timer = this.deps.timers.setTimeout(() => {
        timedOut = true;
        resolve();
      }, SETTLE_LIMIT_MS);
    });
    const pending = () => [...this.pendingTranscriptions, ...this.pendingReferences];
    while (!timedOut && pending().length > 0) await Promise.race([Promise.allSettled(pending()), limit]);
    this.deps.timers.clearTimeout(timer);
  }

  /** Quit: nothing is saved. */
  cancel(): void {
    if (!this.running) return;
    this.abandon();
    this.patch({ phase: "idle", level: 0 });
  }

  /** The controller goes away; a run in progress ends as by cancel. */
  dispose(): void {
    if (this.running) this.abandon();
  }

  private abandon(): void {
    this.running = false;
    this.capture.dispose();
    this.token.abort();
    this.cancelSpeech();
  }

  skipSpeaking(): void {
    this.speech?.cancel();
  }

  /** Reads the last asked question again; answers that begin meanwhile fall in its window. */
  async repeat(): Promise<void> {
    const { config, asked } = this.state.get();
    const last = asked[asked.length - 1];
    if (!this.running || !config || !last || this.speech) return;
    const run = this.capture.epoch;
    const window: SpeakingWindow = { from: this.deps.now(), to: null };
    this.windows.push(window);
    await this.read(last.question, config);
    if (this.current(run)) window.to = this.deps.now();
  }

  // --- answers ---------------------------------------------------------------------------

  /** The microphone hears the question read by the speakers; that must not count as an answer. */
  private duringReading(ts: number): boolean {
    return this.windows.some((w) => w.from <= ts && (w.to === null || ts < w.to));
  }

  private answerSegment(run: number, p: AudioSegmentPayload): void {
    if (this.duringReading(p.tsStart)) return;
    const provider = this.inputs.whisperProvider;
    const apiKey = this.deps.readSecret(provider);
    if (!apiKey) return;
    const language = this.state.get().config?.language ?? "zh";
    const signal = this.token.signal;
    const work = (async () => {
      try {
        const text = await this.deps.transcribe(p.wavB64, { provider, apiKey, language, strict: true, signal });
        if (!this.capture.isCurrent(run)) return;
        if (provider === "zorv") this.deps.spendBalance(segmentDurationMs(p.wavB64));
        if (text.trim()) {
          const entry = { source: "self" as const, tsStart: p.tsStart, tsEnd: p.tsEnd, text };
          this.patch({ transcript: appendTranscript(this.state.get().transcript, entry) });
        }
      } catch (error) {
        if (!this.capture.isCurrent(run) || signal.aborted || isAbortError(error)) return;
        if (error instanceof QuotaExhaustedError) {
          this.deps.markBalanceExhausted();
          this.patch({ error: quotaExhaustedText() });
        } else {
          this.deps.log.warn("Mock answer transcription failed", { error: errorText(error) });
        }
      }
    })();
    this.track(this.pendingTranscriptions, work);
  }

  // --- reference answers -----------------------------------------------------------------

  private requestReference(i: number): void {
    if (this.referenceRequested.has(i)) return;
    this.referenceRequested.add(i);
    const run = this.capture.epoch;
    const { provider, model, profile } = this.inputs;
    const { questions, references } = this.state.get();
    const question = questions[i];

    const found = retrieveKnowledge(question, profile.knowledgeBaseIds, { libraries: this.deps.libraries() });
    const hits: ReferenceHit[] = found.map((hit, k) => ({
      question: hit.entry.question,
      baseName: hit.libraryName,
      score: hit.score,
      prepared: k === 0 && isPreparedHit(hit),
    }));
    const apiKey = this.deps.readSecret(provider);
    if (!apiKey) {
      this.setReference(i, { status: "error", text: "", hits });
      return;
    }
    // Earlier reference answers make the history, as earlier answers would in a live session.
    const history: ChatMessage[] = [];
    for (let j = 0; j < i; j++) {
      const text = (references[j]?.text ?? "").trim();
      if (text) history.push({ role: "user", content: questions[j] }, { role: "assistant", content: text });
    }
    const request = this.deps.buildAnswerRequest({ mode: "interview", profile, history, question });
    this.setReference(i, { status: "streaming", text: "", hits });
    const signal = this.token.signal;

    let text = "";
    const work = (async () => {
      try {
        const stream = this.deps.streamChat({
          provider,
          model,
          apiKey,
          messages: request.messages,
          maxTokens: request.maxTokens,
          temperature: request.temperature,
          signal,
        });
        for await (const chunk of stream) {
          if (!this.capture.isCurrent(run)) return;
          text += chunk;
          this.setReference(i, { status: "streaming", text, hits });
        }
        if (this.capture.isCurrent(run)) this.setReference(i, { status: "done", text, hits });
      } catch (error) {
        if (!this.capture.isCurrent(run) || signal.aborted || isAbortError(error)) return;
        this.deps.log.warn("Mock reference answer failed", { error: errorText(error) });
        this.setReference(i, { status: "error", text, hits });
      }
    })();
    this.track(this.pendingReferences, work);
  }

  private setReference(i: number, reference: ReferenceAnswer): void {
    this.patch({ references: { ...this.state.get().references, [i]: reference } });
  }

  // --- helpers ---------------------------------------------------------------------------

  private current(run: number): boolean {
    return this.running && this.capture.isCurrent(run);
  }

  private track(set: Set<Promise<void>>, work: Promise<void>): void {
    set.add(work);
    void work.finally(() => set.delete(work));
  }

  private cancelSpeech(): void {
    const handle = this.speech;
    this.speech = null;
    handle?.cancel();
  }

  private wait(ms: number): Promise<void> {
    return new Promise((resolve) => this.deps.timers.setTimeout(resolve, ms));
  }

  private patch(changes: Partial<MockState>): void {
    this.state.set({ ...this.state.get(), ...changes });
  }
}
