import { discreetRewrite } from "./discreet";
import { isDiscreet, uiLanguage } from "./state";

/**
 * Picks the text for the current UI language at the moment it is shown, rewritten into neutral
 * words while discreet mode is on. Pass literal pairs with placeholders already filled in.
 */
export function bilingual_text(zh: string, en: string): string {
  const text = uiLanguage() === "en" ? en : zh;
  return isDiscreet() ? discreetRewrite(text) : text;
}

/** "1 question", "3 questions"; for English strings only. */
export function countLabel(count: number, singular: string, plural: string = `${singular}s`): string {
  return `${count} ${count === 1 ? singular : plural}`;
}
