import { bilingual_text } from "../base/i18n";

export const noSttServiceText = () =>
  bilingual_text(
    "还没有可用的语音转写服务：登录 Zorv 云账号，或在「设置 → AI 服务」里填一个 Groq Key（免费）",
    "No transcription service is available yet: sign in to Zorv Cloud, or add a Groq key (free) under Settings → AI services",
  );

/** Shown when every reconnect attempt failed; `lastError` is already translated. */
export const reconnectGaveUpText = (lastError: string) =>
  bilingual_text(
    `声音中断且无法恢复，收听已停止（${lastError}）。请检查声音设备，再点「开始收听」。`,
    `Audio was interrupted and couldn’t be restored, so listening stopped (${lastError}). Check your audio device, then click "Start listening".`,
  );
