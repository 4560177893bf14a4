// The listening controller's answer operations, carried out by the chat hook.
import type { UseChatResult } from "../chat";
import type { AnswerRequest, QuestionRecord } from "../pipeline";
import type { ListeningInputs } from "./types";

/** The part of the chat hook the live answers use. */
export type LiveChat = Pick<
  UseChatResult,
  "speculate" | "cancelSpeculation" | "retractLast" | "revealSpeculation" | "sendMessage" | "getLastAssistantMessage"
>;

export type ChatAnswerOps = Pick<ListeningInputs, "speculate" | "cancelSpeculation" | "retractLast" | "answer">;

/**
 * `onShown` gets the request and the id of the answer message that now shows it. A send the chat
 * refused (missing key, send rate, invalid text; the chat reported why) answers false, so the
 * question waits for the user instead of counting as answered with nothing on screen.
 */
export function chatAnswerOps(chat: LiveChat, onShown?: (request: AnswerRequest, answerId: string) => void): ChatAnswerOps {
  const shown = (request: AnswerRequest) => {
    const id = chat.getLastAssistantMessage()?.id;
    if (id) onShown?.(request, id);
  };
  return {
    speculate: (question, hooks) => chat.speculate(question, hooks),
    cancelSpeculation: (id) => chat.cancelSpeculation(id),
    retractLast: () => chat.retractLast(),
    answer: (request) => {
      const { question, speculationId, hooks } = request;
      if (speculationId && chat.revealSpeculation(speculationId, question)) {
        shown(request);
        return "revealed";
      }
      // The chat starts (or refuses) the answer before sendMessage returns; `done` comes later.
      let started = false;
      void chat.sendMessage(question, {
        hooks,
        onStarted: () => {
          started = true;
        },
      });
      if (!started) return false;
      shown(request);
      return "sent";
    },
  };
}

/**
 * The turn an answer request belongs to: the latest record of that text still being judged (the
 * pipeline asks for the answer before it publishes the verdict).
 */
export function turnAwaitingAnswer(questions: readonly QuestionRecord[], text: string): number | undefined {
  for (let i = questions.length - 1; i >= 0; i--) {
    if (questions[i].status === "checking" && questions[i].text === text) return questions[i].turnId;
  }
  return undefined;
}
