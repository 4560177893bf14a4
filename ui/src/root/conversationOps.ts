// What the root does to the conversation on screen: start afresh, open one from the history,
// delete one, switch scenario and start listening.
import type { Conversation, ConversationHistory } from "../history";
import { isLiveScenario, type LiveScenarioId, type ScenarioId } from "../services/prompts";
import { isStaleSession } from "./rules";

export interface ConversationOpsDeps {
  chat: { messages: readonly unknown[]; clearMessages(): void; setMessages(messages: Conversation["messages"]): void };
  history: Pick<
    ConversationHistory,
    "conversations" | "currentConversationId" | "loadConversation" | "removeConversation" | "startNewConversation"
  >;
  listening: {
    transcriptCount: number;
    resetSession(): void;
    restoreSession(conversation: Conversation): void;
    startListening(): Promise<void>;
  };
  mode: ScenarioId;
  setMode(mode: LiveScenarioId): void;
  resetPages(): void;
  /** Ends a running audio check; listening starts only after it. */
  stopAudioCheck(): Promise<void>;
  openLivePanel(): void;
  closeHistory(): void;
  dismissRecent(): void;
  now(): number;
}

export function conversationOps(d: ConversationOpsDeps) {
  /** The screen starts a new conversation; the one shown stays in the history. */
  const startOver = () => {
    d.chat.clearMessages();
    d.history.startNewConversation();
    d.listening.resetSession();
    d.resetPages();
  };

  const switchScenario = (mode: LiveScenarioId) => {
    if (d.chat.messages.length > 0 || d.listening.transcriptCount > 0) startOver();
    d.setMode(mode);
  };

  return {
    startOver,
    switchScenario,

    newConversation() {
      startOver();
      d.dismissRecent();
      d.closeHistory();
    },

    openConversation(id: string): boolean {
      const found = d.history.loadConversation(id);
      if (!found) return false;
      d.listening.restoreSession(found);
      d.resetPages();
      d.chat.setMessages(found.messages);
      d.setMode(isLiveScenario(found.mode) ? found.mode : "interview");
      d.closeHistory();
      return true;
    },

    /**
     * Deleting the conversation on screen also clears the screen: its messages left there would be
     * saved again by the autosave as a new conversation, bringing back what was deleted.
     */
    deleteFromHistory(id: string) {
      if (id === d.history.currentConversationId) {
        d.listening.resetSession();
        d.chat.clearMessages();
        d.resetPages();
      }
      d.history.removeConversation(id);
    },

    async startLiveSession() {
      if (!isLiveScenario(d.mode)) switchScenario("interview");
      else {
        const current = d.history.conversations.find((c) => c.id === d.history.currentConversationId);
        if (isStaleSession(current, d.now())) startOver();
      }
      d.dismissRecent();
      d.openLivePanel();
      await d.stopAudioCheck();
      await d.listening.startListening();
    },
  };
}

export type ConversationOps = ReturnType<typeof conversationOps>;
