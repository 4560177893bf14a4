import { isLiveScenario } from "../../services/prompts";
import { chatProvider, type ChatMessage, type VisionTarget } from "../../services/providers";
import { MAX_DIRECT_IMAGES } from "../../screenshot";
import { runPasses } from "./passes";
import { SendRateLimiter } from "./rateLimiter";
import { copyFailedText, interruptionMarker, missingKeyText, noVisionModelText, sendFailedText } from "./texts";
import type { AnswerGeneration, ChatDeps, ChatOptions, ChatState, GenerationRequest, Message, SendOptions } from "./types";
import { validateQuestion } from "./validate";

/** The attempt shown last: its generation, its question message and the question displayed. */
interface ShownAttempt {
  generation: AnswerGeneration;
  userId: string;
  displayQuestion: string;
}

interface Started {
  generation: AnswerGeneration;
  run(): void;
}

const EMPTY_STATE: ChatState = { messages: [], answerTurns: {}, isLoading: false, isStreaming: false, failure: null, reading: null };

/**
 * The visible conversation of the workspace and every answer in the making: one visible answer
 * streaming into the list, and hidden speculative answers that may be revealed later.
 */
export class ChatEngine {
  private state: ChatState = EMPTY_STATE;
  private readonly listeners = new Set<() => void>();
  private current: AnswerGeneration | null = null;
  private lastShown: ShownAttempt | null = null;
  private failedAttempt: ShownAttempt | null = null;
  private readonly speculations = new Map<string, AnswerGeneration>();
  private readonly limiter = new SendRateLimiter();

  constructor(
    private readonly deps: ChatDeps,
    private options: ChatOptions,
  ) {}

  /** Takes the latest scenario, model, provider, profile and error callback; read at each start. */
  configure(options: ChatOptions): void {
    this.options = options;
  }

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getState = (): ChatState => this.state;

  private update(patch: Partial<ChatState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of this.listeners) listener();
  }

  private setContent(id: string, content: string): void {
    this.update({ messages: this.state.messages.map((m) => (m.id === id ? { ...m, content } : m)) });
  }

  private removeMessages(...ids: string[]): void {
    const answerTurns = { ...this.state.answerTurns };
    for (const id of ids) delete answerTurns[id];
    this.update({ messages: this.state.messages.filter((m) => !ids.includes(m.id)), answerTurns });
  }

  private refuse(text: string): null {
    this.options.onError(text);
    return null;
  }

  private checkRate(): boolean {
    const refusal = this.limiter.check(this.deps.now());
    if (refusal) this.options.onError(refusal);
    return refusal === null;
  }

  // ---- starting and running a generation ----

  private start(request: GenerationRequest): Started | null {
    const validation = validateQuestion(request.input);
    if (!validation.ok) return this.refuse(validation.error);
    const question = validation.question;
    const { provider, model, mode, profile } = this.options;

    let target: VisionTarget = { provider, model };
    if (request.images.length > 0 || (request.written && provider === "zorv")) {
      const vision = this.deps.pickVisionTarget(provider, model);
      if (!vision) return this.refuse(noVisionModelText());
      target = vision;
    }
    const info = chatProvider(target.provider);
    const secret = info?.secret ?? target.provider;
    const apiKey = this.deps.readSecret(secret);
    if (!apiKey) {
      if (secret === "zorv" && this.deps.isRestoringSession()) return this.refuse(this.deps.restoringMessage());
      return this.refuse(missingKeyText(info?.label ?? { zh: target.provider, en: target.provider }));
    }

    let finish!: (result: boolean) => void;
    const generation: AnswerGeneration = {
      request,
      id: "assistant-" + this.deps.randomId(),
      question,
      controller: new AbortController(),
      content: "",
      status: "streaming",
      visible: false,
      reportedVisible: false,
      hooks: request.hooks,
      done: new Promise<boolean>((resolve) => (finish = resolve)),
    };
    const history: ChatMessage[] = this.state.messages.map((m) => ({ role: m.role, content: m.content }));
    const heavy = request.images.length > 0 || request.written;
    const run = () => {
      void this.run(generation, { target, apiKey, history, heavy, mode, profile }).then(finish);
    };
    return { generation, run };
  }

  private async run(
    generation: AnswerGeneration,
    context: {
      target: VisionTarget;
      apiKey: string;
      history: ChatMessage[];
      heavy: boolean;
      mode: ChatOptions["mode"];
      profile: ChatOptions["profile"];
    },
  ): Promise<boolean> {
    const { request } = generation;
    const signal = generation.controller.signal;
    try {
      let pages: string[] | undefined;
      if (request.images.length > MAX_DIRECT_IMAGES) {
        pages = await this.deps.readPages(request.images, {
          target: context.target,
          apiKey: context.apiKey,
          signal,
          cache: request.pageCache,
          onProgress: (done, total) => {
            if (!signal.aborted) this.update({ reading: { done, total } });
          },
        });
        if (generation === this.current) this.update({ reading: null });
      }
      const built = this.deps.buildAnswerRequest({
        mode: context.mode,
        profile: context.profile,
        history: context.history,
        question: generation.question,
        images: pages ? [] : request.images,
        pages,
        written: request.written,
      });
      await runPasses(this.deps, {
        target: context.target,
        apiKey: context.apiKey,
        built,
        heavy: context.heavy,
        englishCheck: !context.heavy && isLiveScenario(context.mode) && this.deps.isEnglishQuestion(generation.question),
        signal,
        onText: (text) => this.append(generation, text),
        content: () => generation.content,
      });
      generation.status = "done";
      this.deps.log.info("Message completed", { responseLength: generation.content.length });
      if (generation.visible) generation.hooks?.onDone(this.deps.now());
      return true;
    } catch (error) {
      if (signal.aborted) {
        generation.status = "aborted";
        if (generation.visible) this.markInterrupted(generation);
        this.deps.log.info("Generation interrupted");
        return true;
      }
      generation.status = "error";
      const message = error instanceof Error ? error.message : "";
      if (generation.visible) {
        this.deps.log.error("Failed to send message", error);
        this.markInterrupted(generation);
        if (this.lastShown?.generation === generation) {
          this.failedAttempt = this.lastShown;
          this.update({ failure: { message: message || sendFailedText(), partial: generation.content !== "" } });
        }
      } else {
        this.deps.log.warn("Speculative generation failed", { message });
      }
      return false;
    } finally {
      if (generation === this.current) {
        this.current = null;
        this.update({ isLoading: false, isStreaming: false, reading: null });
      }
    }
  }

  private append(generation: AnswerGeneration, text: string): void {
    generation.content += text;
    if (!generation.visible) return;
    this.setContent(generation.id, generation.content);
    if (!generation.reportedVisible && generation.content !== "") {
      generation.reportedVisible = true;
      generation.hooks?.onFirstVisible(this.deps.now());
    }
  }

  /** A stopped or failed answer keeps its text with the marker; an empty one leaves only the question. */
  private markInterrupted(generation: AnswerGeneration): void {
    if (generation.content === "") this.removeMessages(generation.id);
    else this.setContent(generation.id, generation.content + interruptionMarker());
  }

  private show(generation: AnswerGeneration, displayQuestion?: string): boolean {
    if (generation.status === "error" || generation.status === "aborted") return false;
    if (this.current && this.current !== generation) this.current.controller.abort();
    generation.visible = true;
    this.current = generation;
    const patch: Partial<ChatState> = { failure: null };
    // A problem read page by page keeps reporting its progress into `reading`.
    if (generation.request.images.length <= MAX_DIRECT_IMAGES) patch.reading = null;
    this.update(patch);

    const shown = displayQuestion ?? generation.question;
    const userId = "user-" + this.deps.randomId();
    this.lastShown = { generation, userId, displayQuestion: shown };
    const { turnId } = generation.request;
    this.update({
      messages: [
        ...this.state.messages,
        { id: userId, role: "user", content: shown },
        { id: generation.id, role: "assistant", content: generation.content },
      ],
      answerTurns: turnId === undefined ? this.state.answerTurns : { ...this.state.answerTurns, [generation.id]: turnId },
    });

    if (generation.content !== "") {
      generation.reportedVisible = true;
      generation.hooks?.onFirstVisible(this.deps.now());
    }
    if (generation.status === "done") {
      // A speculation that finished before it was revealed is complete at once.
      generation.hooks?.onDone(this.deps.now());
      this.current = null;
      this.update({ isLoading: false, isStreaming: false });
    } else {
      this.update({ isLoading: true, isStreaming: true });
    }
    return true;
  }

  // ---- the hook's operations ----

  sendMessage = (input: string, options: SendOptions = {}): Promise<boolean> => {
    if (!this.checkRate()) return Promise.resolve(false);
    const started = this.start({
      input,
      hooks: options.hooks,
      turnId: options.turnId,
      images: options.images ?? [],
      written: options.written ?? false,
      pageCache: new Map(),
    });
    if (!started) return Promise.resolve(false);
    const { generation } = started;
    this.limiter.record(this.deps.now());
    this.deps.log.info("Sending message", {
      messageLength: generation.question.length,
      mode: this.options.mode,
      model: this.options.model,
    });
    started.run();
    this.show(generation, options.displayQuestion);
    options.onStarted?.();
    return generation.done;
  };

  speculate = (input: string, hooks?: SendOptions["hooks"], turnId?: number): string | null => {
    const started = this.start({ input, hooks, turnId, images: [], written: false, pageCache: new Map() });
    if (!started) return null;
    this.speculations.set(started.generation.id, started.generation);
    this.deps.log.info("Speculating");
    started.run();
    return started.generation.id;
  };

  revealSpeculation = (id: string, displayQuestion?: string): boolean => {
    const generation = this.speculations.get(id);
    if (!generation) return false;
    this.speculations.delete(id);
    this.limiter.record(this.deps.now());
    return this.show(generation, displayQuestion);
  };

  cancelSpeculation = (id: string): void => {
    const generation = this.speculations.get(id);
    if (!generation) return;
    this.speculations.delete(id);
    generation.controller.abort();
  };

  retractLast = (): void => {
    const attempt = this.lastShown;
    if (!attempt) return;
    const { generation } = attempt;
    generation.visible = false;
    generation.controller.abort();
    this.lastShown = null;
    if (this.failedAttempt === attempt) {
      this.failedAttempt = null;
      this.update({ failure: null });
    }
    if (this.current === generation) {
      this.current = null;
      this.update({ isLoading: false, isStreaming: false, reading: null });
    }
    this.removeMessages(attempt.userId, generation.id);
    this.deps.log.info("Retracted last answer");
  };

  retryFailed = (): Promise<boolean> => {
    const failed = this.failedAttempt;
    if (!failed) return Promise.resolve(false);
    if (!this.checkRate()) return Promise.resolve(false);
    const { messages: before, answerTurns: turnsBefore } = this.state;
    this.removeMessages(failed.userId, failed.generation.id);
    const started = this.start(failed.generation.request);
    if (!started) {
      this.update({ messages: before, answerTurns: turnsBefore });
      return Promise.resolve(false);
    }
    this.failedAttempt = null;
    this.limiter.record(this.deps.now());
    started.run();
    this.show(started.generation, failed.displayQuestion);
    return started.generation.done;
  };

  dismissFailure = (): void => {
    this.update({ failure: null });
  };

  stopGeneration = (): void => {
    this.current?.controller.abort();
  };

  setMessages = (messages: Message[]): void => {
    const visible = this.current;
    if (visible) {
      visible.visible = false;
      visible.controller.abort();
    }
    this.current = null;
    this.lastShown = null;
    this.failedAttempt = null;
    this.update({ messages, answerTurns: {}, failure: null, isLoading: false, isStreaming: false, reading: null });
  };

  clearMessages = (): void => {
    this.current?.controller.abort();
    for (const generation of this.speculations.values()) generation.controller.abort();
    this.speculations.clear();
    this.current = null;
    this.lastShown = null;
    this.failedAttempt = null;
    this.update({ messages: [], answerTurns: {}, failure: null, isLoading: false, isStreaming: false, reading: null });
    this.deps.log.info("Messages cleared");
  };

  copyMessage = async (text: string): Promise<boolean> => {
    try {
      await this.deps.writeClipboard(text);
      return true;
    } catch (error) {
      this.deps.log.error("Failed to copy message", error);
      this.options.onError(copyFailedText());
      return false;
    }
  };

  getLastAssistantMessage = (): Message | undefined => {
    for (let i = this.state.messages.length - 1; i >= 0; i--) {
      if (this.state.messages[i].role === "assistant") return this.state.messages[i];
    }
    return undefined;
  };
}
