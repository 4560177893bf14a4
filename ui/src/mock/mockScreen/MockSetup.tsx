import { useState } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { ToggleSwitch } from "../../live/listeningControls";
import { defaultMockConfig, type MockCount, type MockFocus, type MockInterview, type MockInterviewConfig, type MockLanguage } from "..";
import { ChoiceGroup } from "./ChoiceGroup";

export interface MockSetupProps {
  mock: MockInterview;
  defaultLanguage: MockLanguage;
  hasProfile: boolean;
  knowledgeBaseNames: string[];
  speechAvailable: boolean;
  onOpenSettings: () => void;
  onClose: () => void;
}

function referenceExplanation(names: string[]): string {
  if (names.length === 0) {
    return bilingual_text(
      "这个档案没有打开问答库，参考答案只按简历和 JD 生成。可在设置 > 求职档案里打开。",
      "No answer library is on for this profile, so answers use only your resume and JD. Turn one on in Settings > Job profile.",
    );
  }
  return bilingual_text(
    "每题用实时面试同样的方式生成答案，依据：" +
      names.join("、") +
      "。问答库没覆盖的题由 AI 按简历和 JD 发挥。答完可以展开对照，提前看答案是否合适。",
    "Each question gets the answer the live assistant would give, using: " +
      names.join(", ") +
      ". Questions your answer libraries don’t cover are answered from your resume and JD. Open it after answering to check it in advance.",
  );
}

/** The practice settings; the only state the screen owns is the config being edited. */
export function MockSetup({
  mock,
  defaultLanguage,
  hasProfile,
  knowledgeBaseNames,
  speechAvailable,
  onOpenSettings,
  onClose,
}: MockSetupProps) {
  useUiLanguage();
  const [config, setConfig] = useState<MockInterviewConfig>(() => defaultMockConfig(defaultLanguage, speechAvailable));
  const update = (patch: Partial<MockInterviewConfig>) => setConfig((current) => ({ ...current, ...patch }));
  const speakLabel = bilingual_text("朗读题目", "Read questions aloud");
  const referenceLabel = bilingual_text("参考答案（基于问答库）", "Reference answers (answer library)");

  return (
    // The settings scroll; the error and the start button stay in view under them.
    <div data-testid="mock-setup" className="flex h-full min-h-0 flex-col">
      <div className="hud-scroll flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-5">
        <button type="button" onClick={onClose} className="self-start text-xs text-accent-soft hover:text-accent-softer">
          {bilingual_text("返回", "Back")}
        </button>
        <div className="space-y-1">
          <h2 className="text-lg font-semibold text-neutral-50">{bilingual_text("模拟面试", "Mock interview")}</h2>
          <p className="text-sm text-neutral-400">
            {bilingual_text(
              "AI 面试官根据你的简历和 JD 出题并朗读，你用麦克风作答。结束后直接生成评分复盘。",
              "An AI interviewer asks questions based on your resume and JD; you answer out loud. A scored review follows.",
            )}
          </p>
        </div>

        <div className="space-y-3 rounded-xl bg-fg/5 p-4">
          <ChoiceGroup<MockFocus>
            label={bilingual_text("题型", "Questions")}
            value={config.focus}
            onChange={(focus) => update({ focus })}
            choices={[
              { value: "mixed", label: bilingual_text("综合", "Mixed") },
              { value: "behavioral", label: bilingual_text("行为", "Behavioral") },
              { value: "technical", label: bilingual_text("技术", "Technical") },
            ]}
          />
          <ChoiceGroup<MockCount>
            label={bilingual_text("题数", "How many")}
            value={config.count}
            onChange={(count) => update({ count })}
            choices={([3, 5, 8] as const).map((value) => ({ value, label: String(value) }))}
          />
          <ChoiceGroup<MockLanguage>
            label={bilingual_text("语言", "Language")}
            value={config.language}
            onChange={(language) => update({ language })}
            choices={[
              { value: "zh", label: bilingual_text("中文", "Chinese") },
              { value: "en", label: bilingual_text("English", "English") },
            ]}
          />
          <div className="flex items-center justify-between gap-3">
            <span className="text-xs text-neutral-400">{speakLabel}</span>
            <ToggleSwitch
              label={speakLabel}
              checked={config.speak && speechAvailable}
              disabled={!speechAvailable}
              onClick={() => update({ speak: !config.speak })}
            />
          </div>
          <div className="space-y-1">
            <div className="flex items-center justify-between gap-3">
              <span className="text-xs text-neutral-400">{referenceLabel}</span>
              <ToggleSwitch label={referenceLabel} checked={config.reference} onClick={() => update({ reference: !config.reference })} />
            </div>
            <p data-testid="mock-reference-explanation" className="text-xs text-neutral-500">
              {referenceExplanation(knowledgeBaseNames)}
            </p>
          </div>
        </div>

        {!hasProfile && (
          <p data-testid="mock-no-profile" className="text-xs text-amber-300">
            {bilingual_text("还没有填写简历和 JD，会出通用题目。", "No resume or JD yet, so the questions will be generic.")}{" "}
            <button type="button" onClick={onOpenSettings} className="text-accent-soft underline hover:text-accent-softer">
              {bilingual_text("去填写", "Add them")}
            </button>
          </p>
        )}
        <p className="text-xs text-neutral-500">
          {bilingual_text(
            "建议戴耳机。你的回答会被转写（使用 Zorv 云时计入时长），只保存文字，不保存录音。",
            "Headphones recommended. Your answers are transcribed (counted against Zorv Cloud time when used); only text is kept, never audio.",
          )}
        </p>
      </div>
      <div className="shrink-0 space-y-2 border-t border-fg/10 px-5 py-3">
        {mock.error && (
          <p data-testid="mock-error" className="text-xs text-red-400">
            {mock.error}
          </p>
        )}
        <button
          type="button"
          data-testid="mock-start"
          onClick={() => mock.start({ ...config, speak: config.speak && speechAvailable })}
          className="bg-main rounded-lg px-4 py-1.5 text-sm font-medium text-main-fg"
        >
          {bilingual_text("开始练习", "Start practice")}
        </button>
      </div>
    </div>
  );
}
