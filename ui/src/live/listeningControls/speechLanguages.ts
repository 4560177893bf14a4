import type { WhisperLanguage } from "../../services/settings";

export interface SpeechLanguageOption {
  value: WhisperLanguage;
  label: { zh: string; en: string };
  tooltip: { zh: string; en: string };
}

export const SpeechLanguageOptions: readonly SpeechLanguageOption[] = [
  { value: "zh", label: { zh: "中", en: "ZH" }, tooltip: { zh: "中文为主，允许夹英文", en: "Mostly Chinese, English terms allowed" } },
  { value: "en", label: { zh: "英", en: "EN" }, tooltip: { zh: "强制英文", en: "English only" } },
  { value: "auto", label: { zh: "自", en: "Auto" }, tooltip: { zh: "不做引导，自动识别", en: "No hint, detect automatically" } },
];
