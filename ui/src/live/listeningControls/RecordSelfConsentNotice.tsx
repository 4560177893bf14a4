import { bilingual_text } from "../../base/i18n";

/** The one-time notice before the microphone is transcribed as well. */
export function RecordSelfConsentNotice({ onCancel, onAccept }: { onCancel: () => void; onAccept: () => void }) {
  return (
    <div className="rounded-md border border-amber-400/40 bg-amber-400/10 p-3 text-xs text-amber-100" data-testid="record-self-consent">
      <p className="font-medium">
        {bilingual_text(
          "打开后，Zorv 会同时转写你麦克风里的声音，用于面试后的复盘：",
          "When on, Zorv also transcribes your microphone for the post-interview review:",
        )}
      </p>
      <ul className="mt-1.5 list-disc space-y-1 pl-4">
        <li>
          {bilingual_text(
            "只保存转写文字，不保存音频；文字只存在本机。",
            "Only the text is kept, never the audio, and it stays on this device.",
          )}
        </li>
        <li>
          {bilingual_text(
            "部分国家和地区录音需要各方同意（例如美国的部分州），请遵守当地法律和公司规定。",
            "Some places require everyone’s consent to record (e.g. some US states). Follow local law and company policy.",
          )}
        </li>
        <li>
          {bilingual_text(
            "转写时长大约增加 1～2 倍（使用 Zorv 云时计入使用时长）。建议戴耳机，避免录进对方的声音。",
            "Transcription time grows about 1–2× (counted against Zorv Cloud listening time). Use headphones so the other side isn’t picked up.",
          )}
        </li>
      </ul>
      <div className="mt-2 flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          data-testid="record-self-cancel"
          className="rounded-md px-2.5 py-1 text-neutral-300 hover:bg-fg/10"
        >
          {bilingual_text("取消", "Cancel")}
        </button>
        <button
          type="button"
          onClick={onAccept}
          data-testid="record-self-accept"
          className="bg-main rounded-md bg-main px-2.5 py-1 text-main-fg hover:bg-main-hover"
        >
          {bilingual_text("我已了解，开启", "Got it, turn on")}
        </button>
      </div>
    </div>
  );
}
