import { bilingual_text } from "../../base/i18n";

export const networkFailureText = () =>
  bilingual_text("语音转写失败，请检查网络连接", "Transcription failed. Check your network connection");
export const invalidKeyText = () =>
  bilingual_text(
    "语音转写的 API Key 无效或已过期，请在设置中检查",
    "The transcription API key is invalid or expired. Check it in Settings",
  );
export const rateLimitedText = () =>
  bilingual_text("语音转写请求过于频繁，请稍后再试", "Too many transcription requests. Please try again later");
export const failedStatusText = (status: number, message: string) =>
  bilingual_text(`语音转写失败 (${status}): ${message}`, `Transcription failed (${status}): ${message}`);
/** A success status whose body is not JSON: the parser's own text would mean nothing to the user. */
export const unreadableReplyText = () =>
  bilingual_text("语音转写失败：服务返回的内容无法识别", "Transcription failed: the service sent a reply that couldn’t be read");
