// The question pipeline: what becomes of each committed turn.
//
//   const pipeline = new QuestionPipeline({classify, speculate, cancelSpeculation, retract,
//                                          answer, onRecord, persistMetrics, now?});
//   Detector wiring: canSpeculate(text), onPrepare(turnId, text), onSpeculate({turnId, text}),
//                    onCancelSpeculation(), onReopen(oldTurnId), onCommit(commit)
//   Controller:      markSegment(turnId), markTranscript(turnId), hooksFor(turnId), reset()
//
//   classifyUtterance(text, {provider, model, apiKey, recentQuestions, signal, timeoutMs, scenario})
//       -> Classification; never fails except by the caller's cancellation.
//   pickClassifierModel(settings) -> {provider, model, apiKey} | undefined
//   prefilter(text) -> "too-short" | "chitchat" | "logistics" | null
export { QuestionPipeline } from "./questionPipeline";
export {
  classifyUtterance,
  classifierUserMessage,
  pickClassifierModel,
  type ClassifierDeps,
  type ClassifierModel,
  type ClassifierModelDeps,
  type ClassifyOptions,
} from "./classifier";
export { parseClassification, fallbackVerdict, type Classification, type QuestionType } from "./classification";
export { prefilter, type PrefilterReason } from "./prefilter";
export { questionSignal, type QuestionSignal } from "./questionSignal";
export { textDiffers } from "./textDiffers";
export type { AnswerHooks, AnswerRequest, AnswerResult, PipelineDeps, QuestionRecord, QuestionStatus } from "./types";
