import type { ChatProviderId, SttProviderId } from "../providers/tables";
import type { LiveScenarioId } from "../prompts/scenarios";

export interface ProfileFields {
  resume: string;
  jobDescription: string;
  projectNotes: string;
  knowledgeBaseIds: string[];
}

/** The user's material for one job or situation. */
export interface Profile extends ProfileFields {
  id: string;
  name: string;
}

export type ThemePreference = "system" | "dark" | "light";
export type WhisperLanguage = "zh" | "en" | "auto";

export interface AppSettings {
  provider: ChatProviderId;
  model: string;
  mode: LiveScenarioId;
  whisperProvider: SttProviderId;
  whisperLanguage: WhisperLanguage;
  autoAsk: boolean;
  recordSelf: boolean;
  recordSelfConsentAt?: number;
  theme: ThemePreference;
  language: "zh" | "en";
  /** A copy of the active profile's fields. */
  profile: ProfileFields;
  profiles: Profile[];
  activeProfileId: string;
  hudFontScale: 0 | 1 | 2;
  hudOpacity: number;
  interviewLayout: "hud" | "split";
  bilingualQuestions: boolean;
}

export const PROFILE_LIMITS = {
  profiles: 20,
  name: 30,
  text: 6000,
  knowledgeBaseIds: 50,
} as const;

export const emptyProfileFields = (): ProfileFields => ({
  resume: "",
  jobDescription: "",
  projectNotes: "",
  knowledgeBaseIds: [],
});

export function defaultSettings(language: "zh" | "en" = "zh"): AppSettings {
  return {
    provider: "zorv",
    model: "zorv-answer",
    mode: "interview",
    whisperProvider: "zorv",
    whisperLanguage: "zh",
    autoAsk: true,
    recordSelf: false,
    theme: "system",
    language,
    profile: emptyProfileFields(),
    profiles: [{ id: "default", name: "", ...emptyProfileFields() }],
    activeProfileId: "default",
    hudFontScale: 1,
    hudOpacity: 1,
    interviewLayout: "split",
    bilingualQuestions: false,
  };
}
