import { bilingual_text } from "../base/i18n";
import type { ProfileFields } from "../services/settings";
import { shorten } from "./clean";

export type ProfileMaterial = Pick<ProfileFields, "jobDescription" | "resume" | "projectNotes">;

const NO_MATERIAL = "（候选人没有填写简历、JD 和项目资料）";

/** The candidate's material as tagged blocks for a review prompt. */
export function profileBlock(profile: ProfileMaterial): string {
  const parts: string[] = [];
  const add = (tag: string, text: string | undefined) => {
    const trimmed = (text ?? "").trim();
    if (trimmed) parts.push(`<${tag}>\n${shorten(trimmed, 2500)}\n</${tag}>`);
  };
  add("jd", profile.jobDescription);
  add("resume", profile.resume);
  add("projects", profile.projectNotes);
  return parts.length ? parts.join("\n") : NO_MATERIAL;
}

/** The last rule line of every review prompt. */
export function reviewLanguageRule(): string {
  return bilingual_text(
    "分析用中文；技术名词、问题原文中的英文保持英文。",
    "Write every text value in English (JSON keys and enum values unchanged); keep quotes of the candidate’s words verbatim.",
  );
}

/** A user-facing failure that names the underlying error's message when there is one. */
export function withCause(message: string, error: unknown): Error {
  const cause = messageOf(error);
  if (!cause) return new Error(message);
  return new Error(message + bilingual_text(`（原因：${cause}）`, ` (cause: ${cause})`));
}

function messageOf(error: unknown): string {
  if (error === null || typeof error !== "object") return "";
  const message = (error as { message?: unknown }).message;
  return typeof message === "string" ? message : "";
}
