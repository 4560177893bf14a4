import { useEffect, useSyncExternalStore } from "react";
import { conversationStore } from "./defaultStore";
import type { ConversationStore } from "./conversationStore";
import type { ChatMessage, Conversation, LiveData, ReviewReport } from "./types";
import type { ScenarioId } from "./scenario";

export interface ConversationHistory {
  conversations: Conversation[];
  historyLoaded: boolean;
  currentConversationId: string | null;
  saveCurrentConversation(messages: ChatMessage[], mode: ScenarioId, live?: LiveData | null, asChat?: boolean): string | undefined;
  attachReview(id: string, review: ReviewReport): void;
  addConversation(record: Conversation): void;
  loadConversation(id: string): Conversation | undefined;
  removeConversation(id: string): void;
  startNewConversation(): void;
}

/** The conversation list for components; loads it on first use. */
export function useConversationHistory(store: ConversationStore = conversationStore): ConversationHistory {
  const state = useSyncExternalStore(store.subscribe, store.getState);
  useEffect(() => {
    void store.ensureLoaded();
  }, [store]);
  return {
    ...state,
    saveCurrentConversation: (messages, mode, live, asChat) => store.saveCurrentConversation(messages, mode, live, asChat),
    attachReview: (id, review) => store.attachReview(id, review),
    addConversation: (record) => store.addConversation(record),
    loadConversation: (id) => store.loadConversation(id),
    removeConversation: (id) => store.removeConversation(id),
    startNewConversation: () => store.startNewConversation(),
  };
}
