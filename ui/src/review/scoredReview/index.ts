// Scored review: grades the user's own recorded answers on the fixed rubric, every score backed by
// verbatim quotes located in the transcript.
//   generateScoredReview(conversation, options) -> Promise<ScoredReport>
//   quoteFoundIn, locateQuote, countWords, looksLikePoorTranscript
//   buildItems, parseScoredBatch, parseScoredSummary, assembleScoredReport
export { generateScoredReview, CLOUD_REVIEW_MODEL, REVIEW_ID_HEADER, type ScoredReviewOptions } from "./generate";
export { quoteFoundIn, locateQuote, countWords, looksLikePoorTranscript } from "./matching";
export { buildItems } from "./items";
export { parseScoredBatch, parseScoredSummary } from "./parse";
export { assembleScoredReport, type ReportMeta } from "./assemble";
export type {
  EvidenceQuote,
  MainIssue,
  MainIssueVerdict,
  QuestionScore,
  ScoredDimension,
  ScoredQuestion,
  ScoredReport,
  ScoredSummary,
  ScoringItem,
} from "./types";
