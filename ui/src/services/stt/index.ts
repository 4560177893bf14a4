// Speech-to-text for the audio pipeline's segments.
//
//   transcribeSegment(wavB64, {provider, apiKey, language, hotwords?, strict?, signal?})
//       -> cleaned text ("" for noise and hallucinations); fails with the user's text,
//          QuotaExhaustedError for the cloud's 402, or the caller's cancellation unchanged.
//   createTranscriber(deps)     -- the same over injected fetch/timers/online status (tests).
//   segmentDurationMs(wavB64)   -- audio length from the WAV size.
//   extractHotwords(resume, jobDescription, projectNotes) -- up to 30 profile terms.
//   LanguageStreak              -- observe(text), language, selfLanguage(setting), reset().
//   cleanTranscription(text)    -- the cleaning chain alone.
export { transcribeSegment, createTranscriber, ATTEMPT_TIMEOUT_MS, type TranscribeOptions, type TranscriberDeps } from "./transcribe";
export { cleanTranscription } from "./clean";
export { isReliablePiece, type VerbosePiece } from "./reliability";
export { segmentDurationMs } from "./duration";
export { extractHotwords } from "./hotwords";
export { LanguageStreak, textLanguage, type StreakLanguage } from "./languageStreak";
export { sttPrompt, currentGlossaries, DEFAULT_GLOSSARY_EN, DEFAULT_GLOSSARY_ZH, MAX_HOTWORDS, type Glossaries } from "./prompt";
export { sttEndpoint, SttModels } from "./endpoints";
