// The chat hook and the listening controller wired together: detected questions are answered
// by the chat, and each turn remembers which answer message belongs to it.
import { useRef, useState } from "react";
import { useChat } from "../chat";
import { chatAnswerOps, turnAwaitingAnswer, useLiveListening, type ListeningInputs, type LiveListeningController } from "../live";
import { isLiveScenario } from "../prompts";
import { pickSttProvider } from "../providers";
import { hasSecret, useApiSettings } from "../settings";

export function useLiveSession(onError: (text: string | null) => void) {
  const settings = useApiSettings();
  const chat = useChat({
    onError,
    mode: settings.mode,
    model: settings.model,
    provider: settings.provider,
    profile: settings.profile,
  });
  const [answerIds, setAnswerIds] = useState<Record<number, string>>({});
  const controllerRef = useRef<LiveListeningController | null>(null);
  const sttService = pickSttProvider(settings.whisperProvider, hasSecret) ?? settings.whisperProvider;
  const scenario = isLiveScenario(settings.mode) ? settings.mode : "interview";

  const inputs: ListeningInputs = {
    whisperProvider: sttService,
    language: settings.whisperLanguage,
    profile: settings.profile,
    provider: settings.provider,
    model: settings.model,
    autoAsk: settings.autoAsk,
    recordSelf: settings.recordSelf,
    scenario,
    ...chatAnswerOps(chat, (request, answerId) => {
      const turnId = turnAwaitingAnswer(controllerRef.current?.state.get().questions ?? [], request.text);
      if (turnId !== undefined) setAnswerIds((ids) => ({ ...ids, [turnId]: answerId }));
    }),
  };
  const { controller, state } = useLiveListening(inputs);
  controllerRef.current = controller;

  const answerOf = (turnId: number) => {
    const id = answerIds[turnId];
    return id === undefined ? undefined : chat.messages.find((m) => m.id === id);
  };
  const forgetAnswers = () => setAnswerIds({});
  return { settings, chat, controller, state, sttService, scenario, answerOf, forgetAnswers };
}
