import { useState, type ReactNode } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import type { WhisperLanguage } from "../../services/settings";
import { RecordSelfConsentNotice } from "./RecordSelfConsentNotice";
import { SpeechLanguageOptions } from "./speechLanguages";
import { ToggleSwitch } from "./ToggleSwitch";

export interface ListeningSettingsPanelProps {
  language: WhisperLanguage;
  onLanguageChange: (language: WhisperLanguage) => void;
  autoAsk: boolean;
  onAutoAskChange: (on: boolean) => void;
  recordSelf?: boolean;
  recordSelfConsented?: boolean;
  onRecordSelfChange?: (on: boolean) => void;
  bilingual?: boolean;
  onBilingualChange?: (on: boolean) => void;
}

function Row({ label, title, children, testId }: { label: string; title?: string; children: ReactNode; testId: string }) {
  return (
    <div className="flex items-center justify-between gap-3 py-1.5" title={title} data-testid={testId}>
      <span className="text-sm text-neutral-200">{label}</span>
      {children}
    </div>
  );
}

/** What to set before listening starts: speech language, auto answers, translation, own voice. */
export function ListeningSettingsPanel({
  language,
  onLanguageChange,
  autoAsk,
  onAutoAskChange,
  recordSelf = false,
  recordSelfConsented = false,
  onRecordSelfChange,
  bilingual = false,
  onBilingualChange,
}: ListeningSettingsPanelProps) {
  useUiLanguage();
  const [consentShown, setConsentShown] = useState(false);

  const pressRecordSelf = () => {
    if (!onRecordSelfChange) return;
    if (recordSelf) onRecordSelfChange(false);
    else if (recordSelfConsented) onRecordSelfChange(true);
    else setConsentShown(true);
  };

  const autoLabel = bilingual_text("听到问题后自动回答", "Answer automatically");
  const bilingualLabel = bilingual_text("问题中英对照", "Translate questions");
  const recordLabel = bilingual_text("录入我的回答（用于复盘）", "Record my answers (for review)");

  return (
    <div className="flex flex-col" data-testid="listening-settings">
      <Row label={bilingual_text("识别语言", "Speech language")} testId="row-language">
        <div className="flex rounded-md bg-fg/5 p-0.5" role="group" aria-label={bilingual_text("识别语言", "Speech language")}>
          {SpeechLanguageOptions.map((option) => {
            const selected = option.value === language;
            return (
              <button
                key={option.value}
                type="button"
                aria-pressed={selected}
                data-value={option.value}
                title={bilingual_text(option.tooltip.zh, option.tooltip.en)}
                onClick={() => onLanguageChange(option.value)}
                className={`min-w-8 rounded px-2 py-0.5 text-xs transition ${
                  selected ? "bg-accent text-main-fg" : "text-neutral-400 hover:text-neutral-200"
                }`}
              >
                {bilingual_text(option.label.zh, option.label.en)}
              </button>
            );
          })}
        </div>
      </Row>
      <Row label={autoLabel} testId="row-auto-ask">
        <ToggleSwitch checked={autoAsk} label={autoLabel} onClick={() => onAutoAskChange(!autoAsk)} />
      </Row>
      {onBilingualChange && (
        <Row
          label={bilingualLabel}
          testId="row-bilingual"
          title={bilingual_text(
            "识别出的问题下面显示译文：英文问题配中文，中文问题配英文。每题多一次很短的模型请求，不影响回答速度。",
            "Shows a translation under each detected question: Chinese for English questions, English for Chinese ones. One short extra model request per question; answers are not slowed down.",
          )}
        >
          <ToggleSwitch checked={bilingual} label={bilingualLabel} onClick={() => onBilingualChange(!bilingual)} />
        </Row>
      )}
      {onRecordSelfChange && (
        <Row
          label={recordLabel}
          testId="row-record-self"
          title={bilingual_text(
            "同时转写麦克风，只用于面试后的复盘，不会触发回答。建议戴耳机；转写时长大约多 1～2 倍。",
            "Also transcribes your mic, only for the post-interview review; it never triggers answers. Headphones recommended; transcription time is about 1–2× more.",
          )}
        >
          <ToggleSwitch checked={recordSelf} label={recordLabel} onClick={pressRecordSelf} />
        </Row>
      )}
      {consentShown && onRecordSelfChange && (
        <RecordSelfConsentNotice
          onCancel={() => setConsentShown(false)}
          onAccept={() => {
            setConsentShown(false);
            onRecordSelfChange(true);
          }}
        />
      )}
    </div>
  );
}
