import { bilingual_text } from "../../base/i18n";

/** The user message that asks the model to go on after its output limit cut the answer. */
export const CONTINUE_INSTRUCTION =
  "上面的回答因为长度限制被截断了。从截断的那个字符接着往下写：不要重复已经写过的内容，不要加任何说明；如果停在代码块中间，直接续写代码，不要重新输出 " +
  "```" +
  "。Continue in the same language.";

export const interruptionMarker = () => bilingual_text("\n_（已中断）_", "\n_(interrupted)_");

export const sendFailedText = () => bilingual_text("发送失败，请重试", "Send failed. Please retry");

export const noVisionModelText = () =>
  bilingual_text(
    "当前没有能识别图片的模型：登录 Zorv 云，或在设置中配置 Gemini 的 API Key",
    "No model that can read images: sign in to Zorv Cloud, or add a Gemini API key in Settings",
  );

export const missingKeyText = (label: { zh: string; en: string }) =>
  bilingual_text("还没有配置 " + label.zh + " 的 API Key，请在设置中填写", "No API key for " + label.en + " yet. Add one in Settings");

export const copyFailedText = () => bilingual_text("复制失败", "Copy failed");
