import { bilingual_text } from "../base/i18n";

export const quotaExhaustedText = () =>
  bilingual_text("Zorv 云时长已用完，后面的回答无法转写", "Zorv Cloud time is used up; further answers can’t be transcribed");

/** Shown for a reference answer that failed before any text arrived. */
export const referenceFailedText = () => bilingual_text("参考答案生成失败。", "Couldn’t generate the reference answer.");
