// Turns a question, the profile, the conversation and the scenario into one chat request.
export { buildAnswerRequest, setScreenRequestBuilder, LIVE_MAX_TOKENS, HISTORY_QUESTIONS } from "./buildAnswerRequest";
export { profileBlock } from "./profileBlock";
export { trimHistory, summarizeAnswer } from "./history";
export { isEnglishQuestion, detectAnswerLanguage, forceEnglish, ENGLISH_RETRY_SENTENCE } from "./language";
export type { AnswerLanguage, AnswerProfile, AnswerRequest, AnswerRequestInput, ScreenRequestBuilder, ScreenRequestInput } from "./types";
