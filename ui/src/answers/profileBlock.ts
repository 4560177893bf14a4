import { answerPromptParts, type LiveScenarioId } from "../services/prompts";
import type { AnswerProfile } from "./types";

const FIELDS = ["resume", "jobDescription", "projectNotes"] as const;

/** The profile section of a live scenario's system prompt, with the scenario's titles. */
export function profileBlock(mode: LiveScenarioId, profile: AnswerProfile): string {
  const parts = answerPromptParts(mode);
  const lines = [`[${parts.profileTitle}]`];
  FIELDS.forEach((field, i) => {
    const text = profile[field].trim();
    if (text === "") return;
    const title = parts.sectionTitles[i];
    lines.push(`<${title}>`, text, `</${title}>`);
  });
  if (lines.length === 1) lines.push(parts.emptyProfile);
  return lines.join("\n");
}
