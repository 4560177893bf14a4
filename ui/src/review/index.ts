// Review generation: the request machinery every review-like model request shares (JSON reply,
// at most two attempts, cleaning of reply values, profile block, bounded concurrency, language
// rule) and the analysis review built on it.
export { reviewLog } from "./log";
export { shorten, cleanText, cleanList, extractJsonObject } from "./clean";
export { profileBlock, reviewLanguageRule, withCause, type ProfileMaterial } from "./texts";
export {
  reviewCall,
  withReviewRetry,
  reviewSummary,
  runLimited,
  reviewConcurrency,
  BUSY_WAIT_MS,
  type ReviewCallOptions,
  type StreamChatFn,
} from "./request";
export { pairMessages, type QuestionPair } from "./pairs";
export {
  ANALYSIS_QUESTION_KINDS,
  isAnalysisQuestionKind,
  kindLabel,
  difficultyLabel,
  kindDistribution,
  notAnalyzedQuestion,
  type AnalysisQuestionKind,
  type AnalysisReport,
  type AnalysisSummary,
  type AnalyzedQuestion,
  type Difficulty,
  type ReviewReport,
} from "./analysisTypes";
export { analysisPrompt, summaryPrompt, batchUserText, summaryUserText } from "./analysisPrompts";
export { parseBatchReply, parseSummaryReply } from "./analysisParse";
export { generateAnalysisReview, type AnalysisReviewOptions } from "./generateAnalysisReview";
export { storeReviewReport } from "./store";
