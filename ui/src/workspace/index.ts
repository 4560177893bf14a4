// Live workspace pieces: turn records and the helpers behind the panel.
//   <TurnRecordCard record onAsk onFocus/>
//   formatCloudBalance formatLatency medianSpeechToFirstMs ignoredReasonLabel answerPairs
//   nextOpacity currentPairIndex movePairIndex isLowBalance
export { TurnRecordCard, type TurnRecordCardProps } from "./TurnRecordCard";
export {
  answerPairs,
  currentPairIndex,
  formatCloudBalance,
  formatLatency,
  ignoredReasonLabel,
  isLowBalance,
  medianSpeechToFirstMs,
  movePairIndex,
  nextOpacity,
  OpacitySteps,
  LOW_BALANCE_SECONDS,
} from "./format";
export { LiveWorkspace } from "./LiveWorkspace";
export type { LiveWorkspaceInputs, PreflightInputs, SummaryInputs, WorkspaceLayout } from "./inputs";
export { SessionSummary, sessionMinutes, type SessionSummaryProps } from "./SessionSummary";
