import { bilingual_text } from "../base/i18n";

/** Something, "@", something, ".", something, with no blank anywhere. */
const EMAIL_SHAPE = /^\S+@\S+\.\S+$/;

/** The page's own check before a code is requested; the backend has the last word. */
export function isValidEmail(trimmed: string): boolean {
  return EMAIL_SHAPE.test(trimmed);
}

export function wholeMinutes(seconds: number): number {
  return Math.max(0, Math.floor(seconds / 60));
}

/** "—" while the balance is unknown; never a negative number of minutes. */
export function formatMinutesLeft(seconds: number | null | undefined): string {
  if (seconds === null || seconds === undefined) return "—";
  return wholeMinutes(seconds) + bilingual_text(" 分钟", " min");
}
