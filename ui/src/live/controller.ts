// One listening run of the page: native audio events in, transcripts to the turn detector,
// committed turns to the question pipeline, and the state the live workspace shows.
//
// Every asynchronous step notes the epoch before it waits and gives up silently when it changed,
// so late results of an ended or restarted run never touch the current one.
import { QuotaExhaustedError, restoringMessage } from "../cloud";
import { appendTranscript, type Conversation, type QuestionLogEntry } from "../history";
import { createSharedValue, type SharedValue } from "../lib";
import { nativeErrorMessage } from "../native";
import { translateNativeError } from "../nativeErrors";
import { QuestionPipeline, type AnswerHooks, type QuestionRecord } from "../pipeline";
import { LanguageStreak, extractHotwords, segmentDurationMs } from "../stt";
import { TurnDetector, type TurnCommit, type TurnSnapshot } from "../turns";
import { noSttServiceText, reconnectGaveUpText } from "./messages";
import type {
  AudioErrorPayload,
  AudioLevelPayload,
  AudioSegmentPayload,
  ListeningInputs,
  ListeningState,
  LiveDeps,
  SpeechEdgePayload,
} from "./types";

export const DEVICE_WATCH_MS = 3000;
export const BALANCE_REFRESH_MS = 60_000;
export const RECONNECT_DELAYS_MS = [500, 1500, 3000, 5000] as const;
export const CLASSIFIER_TIMEOUT_MS = 2500;
export const QUESTIONS_KEPT = 50;
export const QUESTION_LOG_KEPT = 500;
const STREAM_ERROR_PREFIX = "音频流错误";

export const AUDIO_EVENTS = [
  "audio:speech_start",
  "audio:speech_pause",
  "audio:segment",
  "audio:level",
  "audio:error",
] as const;

type CaptureOptions = { remote: true; self?: true };

export const IDLE_TURN: TurnSnapshot = { state: "idle", turnId: 0, text: "", pending: 0, speculating: false };

/** The state of a controller that has not listened yet. */
export function initialListeningState(hotwords: string[] = []): ListeningState {
  return {
    isListening: false,
    deviceInfo: "",
    error: null,
    quotaExhausted: false,
    level: 0,
    selfLevel: 0,
    turn: IDLE_TURN,
    questions: [],
    transcript: [],
    questionLog: [],
    recordingSelf: false,
    reconnecting: false,
    hotwords,
  };
}

const errorText = (error: unknown) => (error instanceof Error ? error.message : nativeErrorMessage(error));

function deviceInfoOf(result: unknown): string {
  const devices = (result as { devices?: unknown } | null)?.devices;
  return Array.isArray(devices) ? devices.filter((d) => typeof d === "string").join("；") : "";
}

/** Replaces the item of the same turn, else appends; keeps the last `limit`. */
export function upsertByTurn<T extends { turnId: number }>(list: readonly T[], item: T, limit: number): T[] {
  const index = list.findIndex((x) => x.turnId === item.turnId);
  const next = index >= 0 ? list.map((x, i) => (i === index ? item : x)) : [...list, item];
  return next.length > limit ? next.slice(next.length - limit) : next;
}

const hotwordsOf = (p: ListeningInputs["profile"]) => extractHotwords(p.resume, p.jobDescription, p.projectNotes);

export class LiveListeningController {
  readonly state: SharedValue<ListeningState>;
  private inputs: ListeningInputs;

  private epoch = 0;
  /** A start is in progress (listeners being added or capture opening). */
  private starting = false;
  /** The epoch whose reconnect loop runs; a loop of an ended run no longer counts. */
  private reconnectEpoch: number | null = null;
  private selfCaptured = false;
  private errorFromTranscription = false;
  private readonly inFlight = new Set<AbortController>();
  private unlisteners: Array<() => void> = [];
  private timers: unknown[] = [];
  private detector: TurnDetector | null = null;
  private pipeline: QuestionPipeline | null = null;
  private readonly streak = new LanguageStreak();

  constructor(
    private readonly deps: LiveDeps,
    inputs: ListeningInputs,
  ) {
    this.inputs = inputs;
    this.state = createSharedValue<ListeningState>(initialListeningState(hotwordsOf(inputs.profile)));
  }

  /** The root passes the latest inputs on every render; hotwords follow the profile. */
  setInputs(inputs: ListeningInputs): void {
    const before = this.inputs.profile;
    this.inputs = inputs;
    const after = inputs.profile;
    if (
      before.resume !== after.resume ||
      before.jobDescription !== after.jobDescription ||
      before.projectNotes !== after.projectNotes
    ) {
      this.patch({ hotwords: hotwordsOf(after) });
    }
  }

  // --- run -------------------------------------------------------------------------------

  async startListening(): Promise<void> {
    // A second start while one is still opening would double the listeners, and the clean-up
    // of a failing start would then remove the running run's listeners.
    if (this.state.get().isListening || this.starting) return;
    this.starting = true;
    try {
      await this.start();
    } finally {
      this.starting = false;
    }
  }

  private async start(): Promise<void> {
    const epoch = ++this.epoch;
    this.errorFromTranscription = false;
    this.patch({ error: null, quotaExhausted: false });
    this.engines();
    const recordSelf = this.inputs.recordSelf === true;
    try {
      await this.subscribe(epoch, recordSelf);
      if (epoch !== this.epoch) return;
      const options: CaptureOptions = recordSelf ? { remote: true, self: true } : { remote: true };
      const result = await this.deps.invoke("start_capture", { options });
      if (epoch !== this.epoch) {
        // Stopped while capture was opening: don't leave it running with nobody listening.
        this.deps.invoke("stop_capture").catch(() => {});
        return;
      }
      this.selfCaptured = recordSelf;
      this.patch({ deviceInfo: deviceInfoOf(result), recordingSelf: recordSelf, isListening: true });
      this.startTimers();
      this.deps.log.info("Listening started", result);
    } catch (error) {
      if (epoch !== this.epoch) return;
      this.patch({ error: translateNativeError(nativeErrorMessage(error)) });
      this.deps.log.error("Failed to start listening", error);
      this.cleanUp();
    }
  }

  /** Adds the five listeners; resolves when all stand, fails when any could not be added. */
  private async subscribe(epoch: number, recordSelf: boolean): Promise<void> {
    const handlers: Record<(typeof AUDIO_EVENTS)[number], (payload: never) => void> = {
      "audio:speech_start": (p: SpeechEdgePayload) => {
        if (p.source === "remote") this.detector!.speechStart(p.ts);
      },
      "audio:speech_pause": (p: SpeechEdgePayload) => {
        if (p.source === "remote") this.detector!.speechPause(p.ts);
      },
      "audio:segment": (p: AudioSegmentPayload) => {
        if (p.source === "remote") void this.remoteSegment(epoch, p);
        else if (p.source === "self" && recordSelf) void this.selfSegment(epoch, p);
      },
      "audio:level": (p: AudioLevelPayload) => {
        const rms = typeof p.rms === "number" ? p.rms : 0;
        this.patch(p.source === "remote" ? { level: rms } : { selfLevel: rms });
      },
      "audio:error": (p: AudioErrorPayload) => {
        if (this.reconnectRunning) return;
        this.errorFromTranscription = false;
        this.patch({ error: translateNativeError(p.message) });
        if (p.message.startsWith(STREAM_ERROR_PREFIX)) void this.reconnect();
      },
    };
    const results = await Promise.allSettled(
      AUDIO_EVENTS.map(async (name) => {
        const handle = handlers[name] as (payload: unknown) => void;
        const unlisten = await this.deps.listen(name, (event) => {
          if (epoch === this.epoch) handle(event.payload);
        });
        if (epoch === this.epoch) this.unlisteners.push(unlisten);
        else unlisten();
      }),
    );
    const failed = results.find((r): r is PromiseRejectedResult => r.status === "rejected");
    if (failed) throw failed.reason;
  }

  async stopListening(): Promise<void> {
    const epoch = ++this.epoch;
    // Listeners go at once; events of this run would be dropped by the epoch anyway.
    this.cleanUp();
    try {
      await this.deps.invoke("stop_capture");
    } catch (error) {
      this.deps.log.error("Failed to stop capture", error);
    }
    if (epoch !== this.epoch) return;
    this.patch({ isListening: false, recordingSelf: false });
    this.deps.log.info("Listening stopped");
  }

  dispose(): void {
    this.epoch += 1;
    this.cleanUp();
    this.deps.invoke("stop_capture").catch(() => {});
  }

  private cleanUp(): void {
    for (const timer of this.timers.splice(0)) this.deps.timers.clearInterval(timer);
    for (const unlisten of this.unlisteners.splice(0)) {
      try {
        unlisten();
      } catch {
        // a listener that is already gone is fine
      }
    }
    for (const handle of this.inFlight) handle.abort();
    this.inFlight.clear();
    this.detector?.reset();
    this.pipeline?.reset();
    this.reconnectEpoch = null;
    this.patch({ level: 0, selfLevel: 0, reconnecting: false });
  }

  private startTimers(): void {
    const { timers } = this.deps;
    this.timers.push(timers.setInterval(() => void this.checkDevice(), DEVICE_WATCH_MS));
    // The shown cloud balance is spent locally per segment; the backend's figure corrects it.
    this.timers.push(
      timers.setInterval(() => {
        if (this.inputs.whisperProvider === "zorv") this.deps.refreshAccount().catch(() => {});
      }, BALANCE_REFRESH_MS),
    );
  }

  // --- segments --------------------------------------------------------------------------

  private async remoteSegment(epoch: number, p: AudioSegmentPayload): Promise<void> {
    const detector = this.detector!;
    const pipeline = this.pipeline!;
    detector.segmentStarted(p.segId);
    const turnId = detector.snapshot().turnId;
    pipeline.markSegment(turnId);
    const { whisperProvider: provider, language } = this.inputs;
    const { hotwords } = this.state.get();
    const handle = new AbortController();
    this.inFlight.add(handle);
    const late = () => handle.signal.aborted || epoch !== this.epoch;
    const startedAt = this.deps.now();
    try {
      const apiKey = this.deps.readSecret(provider);
      if (!apiKey) throw new Error(this.deps.isRestoringSession() ? restoringMessage() : noSttServiceText());
      const text = await this.deps.transcribe(p.wavB64, { provider, apiKey, language, hotwords, signal: handle.signal });
      if (late()) return;
      this.deps.log.debug("Transcribed", {
        segId: p.segId,
        audioMs: p.tsEnd - p.tsStart,
        latencyMs: this.deps.now() - startedAt,
        text,
      });
      if (this.errorFromTranscription) {
        this.errorFromTranscription = false;
        this.patch({ error: null });
      }
      pipeline.markTranscript(turnId);
      detector.transcript(p.segId, text);
      if (text.trim()) {
        this.streak.observe(text);
        this.appendEntry({ source: "remote", tsStart: p.tsStart, tsEnd: p.tsEnd, text });
      }
      if (provider === "zorv") this.deps.spendBalance(segmentDurationMs(p.wavB64));
    } catch (error) {
      if (late()) return;
      if (error instanceof QuotaExhaustedError) {
        this.deps.log.warn("Zorv quota exhausted, stopping");
        this.deps.markBalanceExhausted();
        this.patch({ quotaExhausted: true });
        detector.transcript(p.segId, "");
        void this.stopListening();
      } else {
        this.deps.log.error("Transcription failed", error);
        this.errorFromTranscription = true;
        this.patch({ error: errorText(error) });
        // The turn can still complete with its other segments.
        detector.transcript(p.segId, "");
      }
    } finally {
      this.inFlight.delete(handle);
    }
  }

  private async selfSegment(epoch: number, p: AudioSegmentPayload): Promise<void> {
    const { whisperProvider: provider, language } = this.inputs;
    const handle = new AbortController();
    this.inFlight.add(handle);
    const late = () => handle.signal.aborted || epoch !== this.epoch;
    try {
      const apiKey = this.deps.readSecret(provider);
      if (!apiKey) return;
      const text = await this.deps.transcribe(p.wavB64, {
        provider,
        apiKey,
        language: this.streak.selfLanguage(language),
        strict: true,
        signal: handle.signal,
      });
      if (late()) return;
      if (provider === "zorv") this.deps.spendBalance(segmentDurationMs(p.wavB64));
      if (text.trim()) this.appendEntry({ source: "self", tsStart: p.tsStart, tsEnd: p.tsEnd, text });
    } catch (error) {
      if (late()) return;
      if (error instanceof QuotaExhaustedError) {
        this.deps.markBalanceExhausted();
        this.patch({ quotaExhausted: true });
        void this.stopListening();
      } else {
        this.deps.log.warn("Self transcription failed", { error: errorText(error) });
      }
    } finally {
      this.inFlight.delete(handle);
    }
  }

  private appendEntry(entry: ListeningState["transcript"][number]): void {
    this.patch({ transcript: appendTranscript(this.state.get().transcript, entry) });
  }

  // --- device watch and reconnect --------------------------------------------------------

  private get reconnectRunning(): boolean {
    return this.reconnectEpoch === this.epoch;
  }

  private async checkDevice(): Promise<void> {
    if (this.reconnectRunning) return;
    const epoch = this.epoch;
    let changed: unknown;
    try {
      changed = await this.deps.invoke("capture_device_changed");
    } catch (error) {
      this.deps.log.debug("Device check failed", { error: errorText(error) });
      return;
    }
    if (changed === true && epoch === this.epoch) void this.reconnect();
  }

  private wait(ms: number): Promise<void> {
    return new Promise((resolve) => this.deps.timers.setTimeout(resolve, ms));
  }

  /**
   * Restarts capture after an interruption. The loop belongs to the run it started in: once the
   * epoch changed it sends nothing more, so it never stops or restarts a newer run's capture.
   */
  private async reconnect(): Promise<void> {
    if (this.reconnectRunning) return;
    const epoch = this.epoch;
    const current = () => epoch === this.epoch;
    this.reconnectEpoch = epoch;
    this.patch({ reconnecting: true });
    this.deps.log.warn("Audio interrupted, reconnecting");
    let lastError = "";
    try {
      for (const delay of RECONNECT_DELAYS_MS) {
        await this.wait(delay);
        if (!current()) return;
        const candidates: CaptureOptions[] = this.selfCaptured
          ? [{ remote: true, self: true }, { remote: true }]
          : [{ remote: true }];
        for (const options of candidates) {
          try {
            await this.deps.invoke("stop_capture");
            if (!current()) return;
            const result = await this.deps.invoke("start_capture", { options });
            if (!current()) {
              // The stop that ended this run came after our start, so our capture is closed
              // already; a newer run's capture must not be closed by us.
              if (!this.state.get().isListening && !this.starting) this.deps.invoke("stop_capture").catch(() => {});
              return;
            }
            const withSelf = options.self === true;
            this.selfCaptured = withSelf;
            this.errorFromTranscription = false;
            this.patch({ recordingSelf: withSelf, selfLevel: 0, deviceInfo: deviceInfoOf(result), error: null });
            this.deps.log.info("Audio reconnected", result);
            return;
          } catch (error) {
            if (!current()) return;
            lastError = translateNativeError(nativeErrorMessage(error));
            this.deps.log.warn("Reconnect attempt failed", { error: lastError });
          }
        }
      }
      await this.stopListening();
      this.patch({ error: reconnectGaveUpText(lastError) });
    } finally {
      if (this.reconnectEpoch === epoch) {
        this.reconnectEpoch = null;
        this.patch({ reconnecting: false });
      }
    }
  }

  // --- turns and questions ---------------------------------------------------------------

  /** Detector and pipeline, created on first use and kept for the controller's life. */
  private engines(): { detector: TurnDetector; pipeline: QuestionPipeline } {
    if (!this.pipeline) {
      this.pipeline = new QuestionPipeline({
        classify: (text, recentQuestions, signal) => {
          const { provider, model, scenario } = this.inputs;
          const choice = this.deps.pickClassifierModel({ provider, model });
          if (!choice) return Promise.reject(new Error("missing key"));
          return this.deps.classifyUtterance(text, {
            ...choice,
            recentQuestions,
            signal,
            timeoutMs: CLASSIFIER_TIMEOUT_MS,
            scenario,
          });
        },
        speculate: (text, hooks, turnId) => (this.inputs.autoAsk ? this.inputs.speculate(text, hooks, turnId) : null),
        cancelSpeculation: (id) => this.inputs.cancelSpeculation(id),
        retract: () => this.inputs.retractLast(),
        answer: (request) => (this.inputs.autoAsk ? this.inputs.answer(request) : false),
        onRecord: (record) => this.onRecord(record),
        persistMetrics: (metrics) => this.deps.writeTurnMetrics(metrics),
        now: () => this.deps.now(),
      });
    }
    if (!this.detector) {
      const pipeline = this.pipeline;
      this.detector = new TurnDetector({
        now: () => this.deps.now(),
        timers: this.deps.timers,
        onChange: (turn) => this.patch({ turn }),
        onCommit: (commit) => this.onCommit(commit),
        onPrepare: (turnId, text) => pipeline.onPrepare(turnId, text),
        onSpeculate: (request) => pipeline.onSpeculate(request),
        onCancelSpeculation: () => pipeline.onCancelSpeculation(),
        onReopen: (oldTurnId) => pipeline.onReopen(oldTurnId),
        canSpeculate: (text) => this.inputs.autoAsk && pipeline.canSpeculate(text),
      });
    }
    return { detector: this.detector, pipeline: this.pipeline };
  }

  private onCommit(commit: TurnCommit): void {
    this.deps.log.info("Turn committed", {
      turnId: commit.turnId,
      reason: commit.reason,
      speculated: commit.speculatedText === commit.text,
    });
    this.pipeline!.onCommit(commit).catch((error: unknown) => this.deps.log.error("Question pipeline failed", error));
  }

  private onRecord(record: QuestionRecord): void {
    const { questions, questionLog } = this.state.get();
    const entry: QuestionLogEntry = {
      turnId: record.turnId,
      question: record.question,
      text: record.text,
      committedAt: record.committedAt,
      ignored: record.status === "ignored",
    };
    this.patch({
      questions: upsertByTurn(questions, record, QUESTIONS_KEPT),
      questionLog: upsertByTurn(questionLog, entry, QUESTION_LOG_KEPT),
    });
  }

  /** Manual commit of what was heard; false when there is nothing to commit. */
  commitNow(): boolean {
    return this.detector?.commitNow() ?? false;
  }

  discard(): void {
    this.detector?.discard();
  }

  /** The user asked a "pending" question by hand. */
  markAnswered(turnId: number): void {
    const questions = this.state.get().questions.map((q) => (q.turnId === turnId ? { ...q, status: "answered" as const } : q));
    this.patch({ questions });
  }

  hooksFor(turnId: number): AnswerHooks {
    return this.engines().pipeline.hooksFor(turnId);
  }

  clearQuestions(): void {
    this.patch({ questions: [] });
  }

  resetSession(): void {
    this.streak.reset();
    this.patch({ questions: [], transcript: [], questionLog: [] });
  }

  restoreSession(conversation: Pick<Conversation, "transcript" | "questionLog">): void {
    const transcript = conversation.transcript ?? [];
    this.streak.reset();
    for (const entry of transcript) if (entry.source === "remote") this.streak.observe(entry.text);
    this.patch({ questions: [], transcript, questionLog: conversation.questionLog ?? [] });
  }

  private patch(changes: Partial<ListeningState>): void {
    this.state.set({ ...this.state.get(), ...changes });
  }
}
