import { hasPreparedAnswer, knowledgeBlock, styleBlock } from "../knowledge";
import {
  answerPromptParts,
  englishHint,
  formatHint,
  languageBlock,
  openingVariant,
  preparedAnswerHint,
  preparedFirstLineRule,
  questionCategory,
  scenarioSystemPrompt,
} from "../services/prompts";
import { trimHistory } from "./history";
import { isEnglishQuestion } from "./language";
import { profileBlock } from "./profileBlock";
import type { AnswerRequest, AnswerRequestInput, ScreenRequestBuilder } from "./types";

export const HISTORY_QUESTIONS = 6;
export const LIVE_MAX_TOKENS = 800;

// The screenshot prompts build on this module (history trimming, profile block), so they
// register their builder here instead of being imported.
let screenRequest: ScreenRequestBuilder | undefined;

export function setScreenRequestBuilder(builder: ScreenRequestBuilder): void {
  screenRequest = builder;
}

export function buildAnswerRequest(input: AnswerRequestInput): AnswerRequest {
  const { mode, profile, history, question, images = [], pages = [], written = false } = input;
  if (images.length > 0 || pages.length > 0 || written) {
    if (!screenRequest) throw new Error("The screenshot request builder is not registered");
    return screenRequest({ mode, profile, history, question, images, pages });
  }

  if (mode === "general") {
    return {
      messages: [
        { role: "system", content: scenarioSystemPrompt("general") },
        ...history.map(({ role, content }) => ({ role, content })),
        { role: "user", content: question },
      ],
    };
  }

  const parts = answerPromptParts(mode);
  const english = isEnglishQuestion(question);
  const ids = profile.knowledgeBaseIds;
  const interview = mode === "interview";
  const prepared = interview && hasPreparedAnswer(question, ids);

  const system = [
    parts.persona,
    profileBlock(mode, profile),
    knowledgeBlock(question, ids),
    interview && !prepared ? styleBlock(question, ids) : "",
    parts.rules,
    english ? languageBlock(mode) : "",
  ]
    .filter((section) => section.trim() !== "")
    .join("\n\n");

  let user = `<question>${question}</question>`;
  if (interview) {
    const earlierQuestions = history.filter((m) => m.role === "user").length;
    user +=
      "\n" +
      (prepared
        ? preparedAnswerHint(english) + " " + preparedFirstLineRule(english)
        : formatHint(questionCategory(question), english) + " " + openingVariant(earlierQuestions, english));
  }
  if (english) user += "\n" + englishHint(mode);

  return {
    messages: [{ role: "system", content: system }, ...trimHistory(history, HISTORY_QUESTIONS), { role: "user", content: user }],
    maxTokens: LIVE_MAX_TOKENS,
    temperature: parts.temperature,
  };
}
