// Turn detection for the other party's speech.
//
//   const detector = new TurnDetector({ onCommit, onPrepare, onSpeculate, onCancelSpeculation,
//                                       onReopen, canSpeculate, onChange });
//   detector.speechStart(ts) / speechPause(ts)     -- "remote" speech edges (event time stamps)
//   detector.segmentStarted(segId)                 -- a "remote" segment arrived
//   detector.transcript(segId, text)               -- its transcript ("" after a failure)
//   detector.commitNow() / discard() / reset() / snapshot()
//
// A turn commits after a silence whose length depends on how finished its text sounds
// (`completenessScore` -> `commitWaitMs`), and is reopened when speech resumes within
// `reopenMs` of the committed turn's speech end.
export { TurnDetector, EMPTY_TURN_LIMIT_MS } from "./turnDetector";
export { completenessScore, commitWaitMs } from "./completeness";
export { joinTurnText } from "./turnText";
export type { CommitReason, SpeculationRequest, TimerApi, TurnCommit, TurnDetectorOptions, TurnSnapshot, TurnState } from "./types";
