import { bilingual_text, localeDateTime, uiLocale } from "../../base/i18n";

/** Joins report lines into the exported text: no trailing blank space, one final newline. */
export function finish(lines: readonly string[]): string {
  return lines.join("\n").trimEnd() + "\n";
}

export function bullets(items: readonly string[]): string[] {
  return items.map((item) => `- ${item}`);
}

export function dateText(ms: number): string {
  return localeDateTime(ms, uiLocale());
}

/** A bold lead-in followed by a value on the same line, with the language's colon. */
export function labelled(zh: string, en: string, value: string): string {
  return bilingual_text(`**${zh}**：`, `**${en}**: `) + value;
}
