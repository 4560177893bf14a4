// The audio test run before live listening, and the pre-start panel that shows it.
//
//   const audio = useAudioCheck();            // ends a running test on unmount
//   <PreflightPanel audio profile account profiles activeProfileId recordSelf? scenario?
//        onOpenSettings onLogin onStart onMockInterview? onSwitchProfile listeningSettings playTone? />
//   playTestSound(browserToneOutput)           // false when the page has no audio output
export { AudioCheckController, initialAudioCheckState, LEVEL_THRESHOLD, PASS_COUNT, CHECK_TIMEOUT_MS } from "./controller";
export { defaultAudioCheckDeps } from "./defaultDeps";
export { useAudioCheck, type AudioCheckHandle } from "./useAudioCheck";
export { PreflightPanel, type PreflightPanelProps } from "./PreflightPanel";
export { LevelMeter } from "./LevelMeter";
export { playTestSound, browserToneOutput } from "./testTone";
export { deviceNameFor, meterPercent, profileCheck, timeStatus, canStart, sourceRowStatus } from "./status";
export type { AccountStatus, AudioCheckDeps, AudioCheckState, RowStatus, SourceCheck, ToneContext, ToneOutput } from "./types";
