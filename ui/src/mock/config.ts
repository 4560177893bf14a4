import type { WhisperLanguage } from "../services/settings";
import type { MockInterviewConfig, MockLanguage } from "./types";

/** The practice language follows the transcription language: English only when that is "en". */
export function defaultMockLanguage(whisperLanguage: WhisperLanguage): MockLanguage {
  return whisperLanguage === "en" ? "en" : "zh";
}

export function defaultMockConfig(whisperLanguage: WhisperLanguage, speechAvailable: boolean): MockInterviewConfig {
  return {
    focus: "mixed",
    count: 5,
    language: defaultMockLanguage(whisperLanguage),
    speak: speechAvailable,
    reference: true,
  };
}
