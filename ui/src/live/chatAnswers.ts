// The listening controller's answer operations, carried out by the chat hook. Each answer goes
// with its turn id, so the chat can tell which turn the answer it shows belongs to.
import type { UseChatResult } from "../answers/chat";
import type { ListeningInputs } from "./types";

/** The part of the chat hook the live answers use. */
export type LiveChat = Pick<UseChatResult, "speculate" | "cancelSpeculation" | "retractLast" | "revealSpeculation" | "sendMessage">;

export type ChatAnswerOps = Pick<ListeningInputs, "speculate" | "cancelSpeculation" | "retractLast" | "answer">;

/**
 * A send the chat refused (missing key, send rate, invalid text; the chat reported why) answers
 * false, so the question waits for the user instead of counting as answered with nothing on screen.
 */
export function chatAnswerOps(chat: LiveChat): ChatAnswerOps {
  return {
    speculate: (question, hooks, turnId) => chat.speculate(question, hooks, turnId),
    cancelSpeculation: (id) => chat.cancelSpeculation(id),
    retractLast: () => chat.retractLast(),
    answer: ({ turnId, question, speculationId, hooks }) => {
      if (speculationId && chat.revealSpeculation(speculationId, question)) return "revealed";
      // The chat starts (or refuses) the answer before sendMessage returns; `done` comes later.
      let started = false;
      void chat.sendMessage(question, {
        hooks,
        turnId,
        onStarted: () => {
          started = true;
        },
      });
      return started ? "sent" : false;
    },
  };
}
