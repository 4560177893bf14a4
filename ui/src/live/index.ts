// Live listening: one run from captured speech to judged questions.
//
//   const controller = new LiveListeningController(deps, inputs)   // deps: defaultLiveDeps()
//   controller.setInputs(latest)            -- on every render; each step reads the latest values
//   controller.state                        -- SharedValue<ListeningState> (get/subscribe)
//   controller.levels                       -- SharedValue<AudioLevels>: the meters' levels, apart
//                                              so a level event reaches only the meters
//   startListening() stopListening() dispose() commitNow() discard() markAnswered(turnId)
//   hooksFor(turnId) clearQuestions() resetSession() restoreSession(conversation)
//   useLiveListening(inputs)  -> {controller, state, levels}   (one controller per mounted component)
//   chatAnswerOps(chat)       -> the inputs' speculate/cancelSpeculation/retractLast/answer, each with its turn id
export {
  LiveListeningController,
  AUDIO_EVENTS,
  DEVICE_WATCH_MS,
  BALANCE_REFRESH_MS,
  RECONNECT_DELAYS_MS,
  CLASSIFIER_TIMEOUT_MS,
  QUESTIONS_KEPT,
  QUESTION_LOG_KEPT,
  SILENT_LEVELS,
} from "./controller";
export { defaultLiveDeps } from "./defaultDeps";
export { useLiveListening } from "./useLiveListening";
export { chatAnswerOps, type ChatAnswerOps, type LiveChat } from "./chatAnswers";
export { noSttServiceText, reconnectGaveUpText } from "./messages";
export type { AudioLevels, ListeningInputs, ListeningState, LiveDeps, LiveTimers, LiveLog, SttProvider, LiveScenario } from "./types";
