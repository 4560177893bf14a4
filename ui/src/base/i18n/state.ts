import { ListenerSet, readLocal, writeLocal } from "../lib";

export type UiLanguage = "zh" | "en";

export const LANGUAGE_KEY = "zorv_lang";
export const DISCREET_KEY = "zorv_discreet";

/** What the page can learn about the browser's language preferences. */
export interface BrowserLanguages {
  languages?: readonly string[];
  language?: string;
}

/**
 * The language the page starts in: a valid stored choice, else the browser's first non-empty
 * preferred language ("zh*" gives Chinese, anything else English), else Chinese. Storage that
 * cannot be read at all also gives Chinese.
 */
export function detectUiLanguage(readStored: () => string | null, browser: BrowserLanguages | undefined): UiLanguage {
  let stored: string | null;
  try {
    stored = readStored();
  } catch {
    return "zh";
  }
  if (stored === "zh" || stored === "en") return stored;
  const candidates = [...(browser?.languages ?? []), browser?.language];
  const first = candidates.find((c): c is string => typeof c === "string" && c !== "") ?? "zh";
  return first.toLowerCase().startsWith("zh") ? "zh" : "en";
}

// Language and discreet mode share one listener set: either change re-renders every component
// that shows bilingual text.
const listeners = new ListenerSet();

let language: UiLanguage = detectUiLanguage(
  () => window.localStorage.getItem(LANGUAGE_KEY),
  typeof navigator === "undefined" ? undefined : navigator,
);
let discreet = readLocal(DISCREET_KEY) === "1";

export function uiLanguage(): UiLanguage {
  return language;
}

export function setUiLanguage(lang: UiLanguage): void {
  writeLocal(LANGUAGE_KEY, lang);
  document.documentElement.lang = lang === "en" ? "en" : "zh-CN";
  if (lang === language) return;
  language = lang;
  listeners.notify();
}

export function isDiscreet(): boolean {
  return discreet;
}

export function setDiscreet(on: boolean): void {
  writeLocal(DISCREET_KEY, on ? "1" : "0");
  if (on === discreet) return;
  discreet = on;
  listeners.notify();
}

export const subscribeText = listeners.subscribe;

/** Changes whenever the language or discreet mode changes; the subscription hooks' snapshot. */
export function textSnapshot(): string {
  return `${language}|${discreet ? 1 : 0}`;
}

/** "en-US" or "zh-CN", for locale-formatted dates and times. */
export function uiLocale(): "en-US" | "zh-CN" {
  return language === "en" ? "en-US" : "zh-CN";
}
