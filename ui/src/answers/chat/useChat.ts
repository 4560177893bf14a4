import { useRef, useSyncExternalStore } from "react";
import type { ScenarioId } from "../../services/prompts";
import type { ChatProviderId } from "../../services/providers";
import { emptyProfileFields } from "../../services/settings";
import type { AnswerProfile } from "..";
import { defaultChatDeps } from "./defaultDeps";
import { ChatEngine } from "./engine";
import type { ChatDeps, ChatState } from "./types";

export interface UseChatOptions {
  onError?: (text: string) => void;
  mode?: ScenarioId;
  model?: string;
  provider?: ChatProviderId;
  profile?: AnswerProfile;
  /** Replaces the page's collaborators (tests). */
  deps?: ChatDeps;
}

export type UseChatResult = ChatState &
  Pick<
    ChatEngine,
    | "setMessages"
    | "sendMessage"
    | "speculate"
    | "revealSpeculation"
    | "cancelSpeculation"
    | "retractLast"
    | "retryFailed"
    | "dismissFailure"
    | "stopGeneration"
    | "clearMessages"
    | "copyMessage"
    | "getLastAssistantMessage"
  >;

const DEFAULT_PROFILE = emptyProfileFields();
const ignore = () => undefined;

/** The workspace's conversation: questions, the streamed answer and hidden speculative answers. */
export function useChat(options: UseChatOptions = {}): UseChatResult {
  const current = {
    onError: options.onError ?? ignore,
    mode: options.mode ?? "general",
    model: options.model ?? "deepseek-chat",
    provider: options.provider ?? "deepseek",
    profile: options.profile ?? DEFAULT_PROFILE,
  };
  const engineRef = useRef<ChatEngine | null>(null);
  if (!engineRef.current) engineRef.current = new ChatEngine(options.deps ?? defaultChatDeps(), current);
  const engine = engineRef.current;
  // Every start reads the latest values, so a changed scenario or model applies to the next question.
  engine.configure(current);
  const state = useSyncExternalStore(engine.subscribe, engine.getState);
  return {
    ...state,
    setMessages: engine.setMessages,
    sendMessage: engine.sendMessage,
    speculate: engine.speculate,
    revealSpeculation: engine.revealSpeculation,
    cancelSpeculation: engine.cancelSpeculation,
    retractLast: engine.retractLast,
    retryFailed: engine.retryFailed,
    dismissFailure: engine.dismissFailure,
    stopGeneration: engine.stopGeneration,
    clearMessages: engine.clearMessages,
    copyMessage: engine.copyMessage,
    getLastAssistantMessage: engine.getLastAssistantMessage,
  };
}
