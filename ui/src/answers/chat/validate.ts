import { bilingual_text } from "../../base/i18n";

export const MAX_QUESTION_CHARS = 20_000;

// Control characters (except tab, line feed and carriage return), zero-width characters and
// direction overrides: invisible in the question box, yet they change what the model reads.
// eslint-disable-next-line no-control-regex -- matching control characters is the point
const INVISIBLE = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\u007F\u200B-\u200D\uFEFF\u202A-\u202E]/g;

export type Validation = { ok: true; question: string } | { ok: false; error: string };

/** Checks the length of a question and returns its trimmed, sanitised text. */
export function validateQuestion(input: string): Validation {
  const trimmed = input.trim();
  if (trimmed === "") return { ok: false, error: bilingual_text("消息不能为空", "Message can’t be empty") };
  if (trimmed.length > MAX_QUESTION_CHARS) {
    const length = trimmed.length;
    return {
      ok: false,
      error: bilingual_text(
        "消息太长（最多 " + MAX_QUESTION_CHARS + " 个字符，当前 " + length + " 个字符）",
        "Message is too long (max " + MAX_QUESTION_CHARS + " characters, currently " + length + ")",
      ),
    };
  }
  return { ok: true, question: trimmed.replace(INVISIBLE, "") };
}
