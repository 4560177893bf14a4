export {
  uiLanguage,
  setUiLanguage,
  isDiscreet,
  setDiscreet,
  uiLocale,
  detectUiLanguage,
  LANGUAGE_KEY,
  DISCREET_KEY,
  type UiLanguage,
  type BrowserLanguages,
} from "./state";
export { useUiLanguage, useDiscreet } from "./hooks";
export { bilingual_text, countLabel } from "./text";
export { discreetRewrite } from "./discreet";
export { localeDate, localeDateTime, localeNumber, localeTime } from "./localeFormat";
