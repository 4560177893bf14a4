import type { AnswerLanguage, AnswerProfile, AnswerRequest, AnswerRequestInput } from "..";
import type { ChatMessage as Message } from "../../history";
import type { AnswerHooks } from "../../live/pipeline";
import type { ScenarioId } from "../../services/prompts";
import type { ChatMessage, ChatProviderId, ChatRequest, VisionTarget } from "../../services/providers";
import type { ReadPagesOptions } from "../../screenshot";

export type { Message };

export interface ChatLog {
  debug(message: string, data?: unknown): void;
  info(message: string, data?: unknown): void;
  warn(message: string, data?: unknown): void;
  error(message: string, errorOrData?: unknown): void;
}

/** Everything the chat engine touches outside itself, so tests run it without a screen or network. */
export interface ChatDeps {
  streamChat(request: ChatRequest): AsyncIterable<string>;
  readPages(images: readonly string[], options: ReadPagesOptions): Promise<string[]>;
  buildAnswerRequest(input: AnswerRequestInput): AnswerRequest;
  isEnglishQuestion(text: string): boolean;
  detectAnswerLanguage(textSoFar: string): AnswerLanguage;
  forceEnglish(messages: ChatMessage[]): ChatMessage[];
  /** A provider and model that read images, given the chat choice. */
  pickVisionTarget(provider: string, model: string): VisionTarget | undefined;
  readSecret(name: string): string;
  isRestoringSession(): boolean;
  restoringMessage(): string;
  writeClipboard(text: string): Promise<void>;
  now(): number;
  randomId(): string;
  log: ChatLog;
}

export interface ChatOptions {
  onError: (text: string) => void;
  mode: ScenarioId;
  model: string;
  provider: ChatProviderId;
  profile: AnswerProfile;
}

export type GenerationStatus = "streaming" | "done" | "aborted" | "error";

export interface GenerationRequest {
  input: string;
  hooks?: AnswerHooks;
  /** The listening turn this answers; kept for a retry too. */
  turnId?: number;
  images: readonly string[];
  written: boolean;
  /** Page texts by image, kept with the request so a retry reads only the missing pages. */
  pageCache: Map<string, string>;
}

/** One model answer in the making. */
export interface AnswerGeneration {
  request: GenerationRequest;
  id: string;
  question: string;
  controller: AbortController;
  content: string;
  status: GenerationStatus;
  visible: boolean;
  reportedVisible: boolean;
  hooks?: AnswerHooks;
  /** True when the answer ended or was aborted, false on failure. */
  done: Promise<boolean>;
}

export interface ChatFailure {
  message: string;
  /** Some text had arrived before the failure. */
  partial: boolean;
}

export interface ReadingProgress {
  done: number;
  total: number;
}

export interface ChatState {
  messages: Message[];
  /** Answer message id -> the listening turn it answers, for answers shown for a turn. */
  answerTurns: Readonly<Record<string, number>>;
  isLoading: boolean;
  isStreaming: boolean;
  failure: ChatFailure | null;
  reading: ReadingProgress | null;
}

export interface SendOptions {
  hooks?: AnswerHooks;
  /** The listening turn this answers (live questions). */
  turnId?: number;
  images?: readonly string[];
  written?: boolean;
  /** Shown as the question instead of the input. */
  displayQuestion?: string;
  /** Called once the answer has started. */
  onStarted?: () => void;
}
