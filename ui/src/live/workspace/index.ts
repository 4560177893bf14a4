// The live workspace: the panel shown during a call, and the pieces and rules behind it.
//   <LiveWorkspace {...inputs}/>   inputs: LiveWorkspaceInputs (inputs.ts), filled by the root
//   <TurnRecordCard record onAsk onFocus/>   <SessionSummary conversation questions answeredCount .../>
//   turnStatusLabel formatCloudBalance formatLatency medianSpeechToFirstMs ignoredReasonLabel
//   answerPairs nextOpacity currentPairIndex movePairIndex isLowBalance
//   The overlay's main area carries ANSWER_SCROLL_ATTRIBUTE (answerView) for the scroll hotkeys.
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
  turnStatusLabel,
  OpacitySteps,
  LOW_BALANCE_SECONDS,
} from "./format";
export { LiveWorkspace, type LiveWorkspaceProps } from "./LiveWorkspace";
export { SessionSummary, sessionMinutes, type SessionSummaryProps } from "./SessionSummary";
export type { LiveWorkspaceInputs, PreflightInputs, SummaryInputs, WorkspaceLayout } from "./inputs";
