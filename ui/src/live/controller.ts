// One listening run of the page: native audio events in, transcripts to the turn detector,
// committed turns to the question pipeline, and the state the live workspace shows.
//
// Every asynchronous step notes the capture session's epoch before it waits and gives up silently
// when it changed, so late results of an ended or restarted run never touch the current one.
import { CaptureSession, type AudioHandlers, type AudioSegmentPayload, type CaptureOptions } from "./capture";
import { QuotaExhaustedError, restoringMessage } from "../services/cloud";
import { appendTranscript, type Conversation, type QuestionLogEntry } from "../history";
import { createSharedValue, type SharedValue } from "../base/lib";
import { nativeErrorMessage } from "../base/native";
import { translateNativeError } from "../base/nativeErrors";
import { QuestionPipeline, type AnswerHooks, type QuestionRecord } from "./pipeline";
import { LanguageStreak, extractHotwords, segmentDurationMs } from "../services/stt";
import { TurnDetector, type TurnCommit, type TurnSnapshot } from "./turns";
import { noSttServiceText, reconnectGaveUpText } from "./messages";
import type { AudioLevels, ListeningInputs, ListeningState, LiveDeps } from "./types";

export { DEVICE_WATCH_MS } from "./capture";
export const BALANCE_REFRESH_MS = 60_000;
export const RECONNECT_DELAYS_MS = [500, 1500, 3000, 5000] as const;
export const CLASSIFIER_TIMEOUT_MS = 2500;
export const QUESTIONS_KEPT = 50;
export const QUESTION_LOG_KEPT = 500;
const STREAM_ERROR_PREFIX = "音频流错误";

export const AUDIO_EVENTS = ["audio:speech_start", "audio:speech_pause", "audio:segment", "audio:level", "audio:error"] as const;

export const SILENT_LEVELS: AudioLevels = { level: 0, selfLevel: 0 };

export const IDLE_TURN: TurnSnapshot = { state: "idle", turnId: 0, text: "", pending: 0, speculating: false };

/** The state of a controller that has not listened yet. */
export function initialListeningState(hotwords: string[] = []): ListeningState {
  return {
    isListening: false,
    deviceInfo: "",
    error: null,
    quotaExhausted: false,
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

const deviceInfoOf = (devices: string[]) => devices.join("；");

/** Replaces the item of the same turn, else appends; keeps the last `limit`. */
export function upsertByTurn<T extends { turnId: number }>(list: readonly T[], item: T, limit: number): T[] {
  const index = list.findIndex((x) => x.turnId === item.turnId);
  const next = index >= 0 ? list.map((x, i) => (i === index ? item : x)) : [...list, item];
  return next.length > limit ? next.slice(next.length - limit) : next;
}

const hotwordsOf = (p: ListeningInputs["profile"]) => extractHotwords(p.resume, p.jobDescription, p.projectNotes);

export class LiveListeningController {
  readonly state: SharedValue<ListeningState>;
  /**
   * The two meters' levels, apart from the rest of the state: they change about ten times a second
   * per source, and only the meters showing them need to hear about it.
   */
  readonly levels: SharedValue<AudioLevels> = createSharedValue(SILENT_LEVELS);
  private inputs: ListeningInputs;
  private readonly capture: CaptureSession;

  /** A start is in progress (listeners being added or capture opening). */
  private starting = false;
  /** The epoch whose reconnect loop runs; a loop of an ended run no longer counts. */
  private reconnectEpoch: number | null = null;
  private selfCaptured = false;
  private errorFromTranscription = false;
  private readonly inFlight = new Set<AbortController>();
  private balanceTimer: unknown = null;
  private detector: TurnDetector | null = null;
  private pipeline: QuestionPipeline | null = null;
  private readonly streak = new LanguageStreak();

  constructor(
    private readonly deps: LiveDeps,
    inputs: ListeningInputs,
  ) {
    this.inputs = inputs;
    this.state = createSharedValue<ListeningState>(initialListeningState(hotwordsOf(inputs.profile)));
    this.capture = new CaptureSession(deps, {
      timers: deps.timers,
      onChanged: () => void this.reconnect(),
      paused: () => this.reconnectRunning,
    });
  }

  /** The root passes the latest inputs on every render; hotwords follow the profile. */
  setInputs(inputs: ListeningInputs): void {
    const before = this.inputs.profile;
    this.inputs = inputs;
    const after = inputs.profile;
    if (before.resume !== after.resume || before.jobDescription !== after.jobDescription || before.projectNotes !== after.projectNotes) {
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
    const epoch = this.capture.epoch;
    this.errorFromTranscription = false;
    this.patch({ error: null, quotaExhausted: false });
    this.engines();
    const recordSelf = this.inputs.recordSelf === true;
    const options: CaptureOptions = recordSelf ? { remote: true, self: true } : { remote: true };
    try {
      const devices = await this.capture.open(options, this.handlers(epoch, recordSelf));
      if (devices === null) return; // stopped while capture was opening
      this.selfCaptured = recordSelf;
      this.patch({ deviceInfo: deviceInfoOf(devices), recordingSelf: recordSelf, isListening: true });
      this.startBalanceRefresh();
      this.deps.log.info("Listening started", { devices });
    } catch (error) {
      this.patch({ error: translateNativeError(nativeErrorMessage(error)) });
      this.deps.log.error("Failed to start listening", error);
      this.cleanUp();
    }
  }

  /** The five listeners of a run, in the order of AUDIO_EVENTS. */
  private handlers(epoch: number, recordSelf: boolean): Required<AudioHandlers> {
    return {
      "audio:speech_start": (p) => {
        if (p.source === "remote") this.detector!.speechStart(p.ts);
      },
      "audio:speech_pause": (p) => {
        if (p.source === "remote") this.detector!.speechPause(p.ts);
      },
      "audio:segment": (p) => {
        if (p.source === "remote") void this.remoteSegment(epoch, p);
        else if (p.source === "self" && recordSelf) void this.selfSegment(epoch, p);
      },
      "audio:level": (p) => {
        const rms = typeof p.rms === "number" ? p.rms : 0;
        this.setLevels(p.source === "remote" ? { level: rms } : { selfLevel: rms });
      },
      "audio:error": (p) => {
        if (this.reconnectRunning) return;
        this.errorFromTranscription = false;
        this.patch({ error: translateNativeError(p.message) });
        if (p.message.startsWith(STREAM_ERROR_PREFIX)) void this.reconnect();
      },
    };
  }

  async stopListening(): Promise<void> {
    // Listeners go at once; events of this run are dropped from here on.
    const stopped = this.capture.stop();
    const epoch = this.capture.epoch;
    this.cleanUp();
    await stopped;
    if (!this.capture.isCurrent(epoch)) return;
    this.patch({ isListening: false, recordingSelf: false });
    this.deps.log.info("Listening stopped");
  }

  dispose(): void {
    this.capture.dispose();
    this.cleanUp();
  }

  private cleanUp(): void {
    if (this.balanceTimer !== null) this.deps.timers.clearInterval(this.balanceTimer);
    this.balanceTimer = null;
    for (const handle of this.inFlight) handle.abort();
    this.inFlight.clear();
    this.detector?.reset();
    this.pipeline?.reset();
    this.reconnectEpoch = null;
    this.setLevels(SILENT_LEVELS);
    this.patch({ reconnecting: false });
  }

  private startBalanceRefresh(): void {
    // The shown cloud balance is spent locally per segment; the backend's figure corrects it.
    this.balanceTimer = this.deps.timers.setInterval(() => {
      if (this.inputs.whisperProvider === "zorv") this.deps.refreshAccount().catch(() => {});
    }, BALANCE_REFRESH_MS);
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
    const late = () => handle.signal.aborted || !this.capture.isCurrent(epoch);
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
    const late = () => handle.signal.aborted || !this.capture.isCurrent(epoch);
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
    return this.reconnectEpoch === this.capture.epoch;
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
    const epoch = this.capture.epoch;
    const current = () => this.capture.isCurrent(epoch);
    this.reconnectEpoch = epoch;
    this.patch({ reconnecting: true });
    this.deps.log.warn("Audio interrupted, reconnecting");
    let lastError = "";
    try {
      for (const delay of RECONNECT_DELAYS_MS) {
        await this.wait(delay);
        if (!current()) return;
        const candidates: CaptureOptions[] = this.selfCaptured ? [{ remote: true, self: true }, { remote: true }] : [{ remote: true }];
        for (const options of candidates) {
          try {
            // Null when this run ended meanwhile: the session then sends nothing more for it.
            const devices = await this.capture.restart(options);
            if (devices === null) return;
            const withSelf = options.self === true;
            this.selfCaptured = withSelf;
            this.errorFromTranscription = false;
            this.setLevels({ selfLevel: 0 });
            this.patch({ recordingSelf: withSelf, deviceInfo: deviceInfoOf(devices), error: null });
            this.deps.log.info("Audio reconnected", { devices });
            return;
          } catch (error) {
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

  /** A level equal to the one shown (silence reads 0 over and over) notifies nobody. */
  private setLevels(changes: Partial<AudioLevels>): void {
    const current = this.levels.get();
    const next = { ...current, ...changes };
    if (next.level !== current.level || next.selfLevel !== current.selfLevel) this.levels.set(next);
  }
}
