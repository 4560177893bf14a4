// Mock interview: a practice run with an AI interviewer, saved as a "mock" conversation record.
//
//   useMockInterview(inputs) -> MockInterview (phase, active, config, questions, index, asked,
//       answerTurns, level, error, usedFallback, reference; start(config), next, finish,
//       skipSpeaking, repeat, cancel)
//   MockInterviewController(deps, inputs)  -- the same without React; deps: defaultMockDeps()
//   defaultMockConfig(whisperLanguage, isSpeechAvailable()), defaultMockLanguage(whisperLanguage)
//   Pure parts: questionBank, mockQuestionPrompt, parseMockQuestions, fallbackQuestions,
//       buildMockRecord, speakText, readingTimeoutMs.
export {
  MockInterviewController,
  initialMockState,
  MOCK_AUDIO_EVENTS,
  ANSWER_LEAD_MS,
  LAST_SEGMENT_WAIT_MS,
  SETTLE_LIMIT_MS,
} from "./controller";
export { defaultMockDeps } from "./defaultDeps";
export { useMockInterview, mockView, answerTurnsOf, type MockInterview } from "./useMockInterview";
export { defaultMockConfig, defaultMockLanguage } from "./config";
export { questionBank, BANK_SIZE } from "./questionBank";
export { mockQuestionPrompt } from "./questionPrompt";
export { parseMockQuestions } from "./parseQuestions";
export { generateMockQuestions, GENERATION_MAX_TOKENS } from "./generateQuestions";
export { FALLBACK_QUESTIONS, fallbackQuestions } from "./fallbackQuestions";
export { buildMockRecord } from "./record";
export {
  speakText,
  readingTimeoutMs,
  type SpeechEngine,
  type SpeechHandle,
  type SpeechTimers,
  type SpeechVoice,
  type Utterance,
} from "./speech";
export { browserSpeechEngine, isSpeechAvailable } from "./browserSpeech";
export { quotaExhaustedText, referenceFailedText } from "./texts";
export type {
  AskedQuestion,
  MockCount,
  MockDeps,
  MockFocus,
  MockInputs,
  MockInterviewConfig,
  MockLanguage,
  MockPhase,
  MockProfile,
  MockState,
  ReferenceAnswer,
  ReferenceHit,
} from "./types";
