// Prompt texts and word lists the hosted backend may override without an update.
export { fetchRemoteConfig, remoteString, remoteList } from "./remoteConfig";

/** Keys the program reads. */
export const RemoteKeys = {
  classifierSystemPrompt: "classifier.systemPrompt",
  interviewPersona: "interview.persona",
  interviewRules: "interview.rules",
  interviewEnglishHint: "interview.englishHint",
  interviewScreenRules: "interview.screenRules",
  sttGlossaryZh: "stt.glossary.zh",
  sttGlossaryEn: "stt.glossary.en",
} as const;
