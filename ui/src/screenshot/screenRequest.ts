import { HISTORY_QUESTIONS, profileBlock, trimHistory, type AnswerRequest, type ScreenRequestInput } from "../answers";
import { interviewPersona } from "../services/prompts";
import type { ChatMessage, ContentPart } from "../services/providers";
import { SOLVE_MAX_TOKENS, SOLVE_TEMPERATURE } from "./constants";
import { LONG_PROBLEM_RULES, screenRules } from "./prompts";

function systemPrompt(input: ScreenRequestInput): string {
  const sections =
    input.mode === "interview"
      ? [interviewPersona(), profileBlock("interview", input.profile), screenRules(), LONG_PROBLEM_RULES]
      : [screenRules(), LONG_PROBLEM_RULES];
  return sections.filter((section) => section.trim() !== "").join("\n\n");
}

function questionText(question: string, pages: readonly string[]): string {
  let text = `<question>${question}</question>`;
  pages.forEach((page, i) => {
    text += `\n<page n="${i + 1}" of="${pages.length}">\n${page}\n</page>`;
  });
  return text;
}

function userContent(text: string, images: readonly string[]): ChatMessage["content"] {
  if (images.length === 0) return text;
  const parts: ContentPart[] = [{ type: "text", text }];
  images.forEach((url, i) => {
    // A label per page only helps when there is more than one to tell apart.
    if (images.length > 1) parts.push({ type: "text", text: `Page ${i + 1} of ${images.length}:` });
    parts.push({ type: "image_url", image_url: { url } });
  });
  return parts;
}

/** The request that solves a problem shown in screenshots, read pages or a written text. */
export function buildScreenRequest(input: ScreenRequestInput): AnswerRequest {
  const images = input.images ?? [];
  const pages = input.pages ?? [];
  return {
    messages: [
      { role: "system", content: systemPrompt(input) },
      ...trimHistory(input.history, HISTORY_QUESTIONS),
      { role: "user", content: userContent(questionText(input.question, pages), images) },
    ],
    maxTokens: SOLVE_MAX_TOKENS,
    temperature: SOLVE_TEMPERATURE,
  };
}
