// Scenario table, classifier prompts and the texts of the answer prompts.
export {
  Scenarios,
  LIVE_SCENARIOS,
  isLiveScenario,
  scenario,
  scenarioSystemPrompt,
  scenarioLabels,
  type LiveScenarioId,
  type ProfileField,
  type Scenario,
  type ScenarioId,
  type ScenarioLabels,
} from "./scenarios";
export {
  ClassifierTable,
  INTERVIEW_CLASSIFIER_PROMPT,
  INTERVIEW_CLASSIFIER_TYPES,
  classifierSchemaLine,
  classifierSpeaker,
  classifierSystemPrompt,
  scenarioClassifierPrompt,
  type ClassifierSettings,
} from "./classifier";
export {
  INTERVIEW_PERSONA,
  MEETING_PERSONA,
  CUSTOMER_SERVICE_PERSONA,
  INTERVIEW_RULES,
  MEETING_RULES,
  CUSTOMER_SERVICE_RULES,
  answerPromptParts,
  interviewPersona,
  type AnswerPromptParts,
} from "./answerPrompts";
export {
  INTERVIEW_ENGLISH_HINT,
  REPLY_ENGLISH_HINT,
  englishHint,
  languageBlock,
  questionCategory,
  formatHint,
  openingVariant,
  preparedAnswerHint,
  preparedFirstLineRule,
  type QuestionCategory,
} from "./hints";
