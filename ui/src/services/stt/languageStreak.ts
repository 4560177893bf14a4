export type StreakLanguage = "zh" | "en";

/** The language of one text, when it clearly has one. */
export function textLanguage(text: string): StreakLanguage | undefined {
  const cjk = text.match(/[\u4e00-\u9fff]/g)?.length ?? 0;
  const latin = text.match(/[A-Za-z]/g)?.length ?? 0;
  if (cjk >= 4 && cjk * 3 >= latin) return "zh";
  if (latin >= 12 && cjk === 0) return "en";
  return undefined;
}

const STREAK_TO_SWITCH = 3;

/**
 * Follows the language the other party speaks, switching only after three transcripts in a row,
 * so the user's own microphone is transcribed in the conversation's language.
 */
export class LanguageStreak {
  private current: StreakLanguage | undefined;
  private streakLanguage: StreakLanguage | undefined;
  private streak = 0;

  observe(text: string): void {
    const lang = textLanguage(text);
    if (!lang) return;
    if (lang === this.streakLanguage) this.streak += 1;
    else {
      this.streakLanguage = lang;
      this.streak = 1;
    }
    if (this.streak >= STREAK_TO_SWITCH) this.current = lang;
  }

  get language(): StreakLanguage | undefined {
    return this.current;
  }

  /** The language for the user's own transcription under the given setting. */
  selfLanguage<T extends string>(setting: T): T | "en" {
    return setting === "en" || this.current === "en" ? "en" : setting;
  }

  reset(): void {
    this.current = undefined;
    this.streakLanguage = undefined;
    this.streak = 0;
  }
}
