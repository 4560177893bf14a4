// The review dialog: shows, generates and exports the review of one interview, and saves answers
// into the user's answer libraries.
//   <ReviewDialog conversation onClose provider model profile onSaved deps? />
//   <SaveToLibraryControl question answer source />
export { ReviewDialog, type ReviewDialogProps } from "./ReviewDialog";
export { ScoredReportView } from "./ScoredReportView";
export { AnalysisReportView } from "./AnalysisReportView";
export { TranscriptQaView } from "./TranscriptQaView";
export { SaveToLibraryControl, LAST_LIBRARY_KEY, type SaveToLibraryProps } from "./SaveToLibraryControl";
export { defaultReviewDeps, type ReviewDeps } from "./deps";
export { useReviewRun, type RunState } from "./useReviewRun";
