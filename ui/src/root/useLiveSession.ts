// The chat hook and the listening controller wired together: detected questions are answered by
// the chat, each answer carrying its turn id (the chat's `answerTurns`), and the answer pairs of
// the session are built from the chat's messages.
import { useMemo } from "react";
import { useChat } from "../answers/chat";
import { chatAnswerOps, useLiveListening, type ListeningInputs } from "../live";
import { isLiveScenario } from "../services/prompts";
import { pickSttProvider } from "../services/providers";
import { hasSecret, useApiSettings } from "../services/settings";
import { answerPairs } from "../live/workspace";
import { liveScenarioOf } from "./rules";

export function useLiveSession(onError: (text: string | null) => void) {
  const settings = useApiSettings();
  const chat = useChat({
    onError,
    mode: settings.mode,
    model: settings.model,
    provider: settings.provider,
    profile: settings.profile,
  });
  // The transcription service in effect: the chosen one when it has a key, else the first that has one.
  const sttService = pickSttProvider(settings.whisperProvider, hasSecret) ?? settings.whisperProvider;
  const scenario = liveScenarioOf(settings.mode);

  const inputs: ListeningInputs = {
    whisperProvider: sttService,
    language: settings.whisperLanguage,
    profile: settings.profile,
    provider: settings.provider,
    model: settings.model,
    autoAsk: settings.autoAsk,
    recordSelf: settings.recordSelf,
    scenario,
    ...chatAnswerOps(chat),
  };
  const { controller, state, levels } = useLiveListening(inputs);

  const live = isLiveScenario(settings.mode);
  const { messages } = chat;
  const pairs = useMemo(() => (live ? answerPairs(messages) : []), [live, messages]);
  return { settings, chat, controller, state, levels, sttService, scenario, pairs };
}
