// The workspace's conversation: streamed answers, continuation, speculative answers and failures.
export { useChat, type UseChatOptions, type UseChatResult } from "./useChat";
export { ChatEngine } from "./engine";
export { defaultChatDeps } from "./defaultDeps";
export { SendRateLimiter } from "./rateLimiter";
export { validateQuestion, MAX_QUESTION_CHARS } from "./validate";
export { hasOpenCodeBlock } from "./fences";
export { CONTINUE_INSTRUCTION } from "./texts";
export { isWrittenQuestion } from "../../screenshot";
export type {
  AnswerGeneration,
  ChatDeps,
  ChatFailure,
  ChatOptions,
  ChatState,
  GenerationStatus,
  Message,
  ReadingProgress,
  SendOptions,
} from "./types";
