// The way back to past conversations: the history side panel, the progress dialog over the
// scored reviews, and a record's Markdown form.
//
//   <HistoryPanel show onClose conversations currentConversationId onLoadConversation(record)
//        onDeleteConversation(id) onNewConversation onOpenReview(record) filterOnOpen?
//        confirmDelete? now? />
//   <ProgressDialog show onClose conversations onOpenReview(record) />  (the panel opens it itself)
//   conversationMarkdown(record)  markdownFileName(record)  downloadConversationMarkdown(record)
//   scoredSessions, overallSummary, dimensionTrends, recurringIssues, issueSimilarity
export { HistoryPanel, type HistoryPanelProps } from "./HistoryPanel";
export { ProgressDialog, type ProgressDialogProps } from "./ProgressDialog";
export { conversationMarkdown, markdownFileName, downloadConversationMarkdown } from "./markdown";
export {
  scoredSessions,
  overallSummary,
  dimensionTrends,
  recurringIssues,
  issueKeywords,
  issueSimilarity,
  RECENT_WINDOW,
  WEAK_THRESHOLD,
  ISSUE_SIMILARITY,
  type ScoredSession,
  type DimensionTrend,
  type RecurringIssue,
  type OverallSummary,
} from "./progress";
export { relativeDayLabel } from "./format";
