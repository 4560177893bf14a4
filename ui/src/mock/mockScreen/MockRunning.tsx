import { useState } from "react";
import { TranslationLine } from "../../answers/answerView";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import type { MockInterview } from "..";
import { HOTKEYS } from "../../services/shortcuts";
import { formatClock, meterPercent, progressPercent } from "./format";
import { ReferenceSection } from "./ReferenceSection";
import { useAnswerClock } from "./useAnswerClock";

export interface MockRunningProps {
  mock: MockInterview;
  librariesEnabled: boolean;
  speechAvailable: boolean;
}

/** One question at a time: the reading, then the answer window with meter, clock and transcript. */
export function MockRunning({ mock, librariesEnabled, speechAvailable }: MockRunningProps) {
  useUiLanguage();
  const [referenceOpen, setReferenceOpen] = useState(false);
  const answering = mock.phase === "answering";
  const now = useAnswerClock(answering);

  const total = mock.questions.length;
  const question = mock.questions[mock.index] ?? "";
  const isLast = mock.index >= total - 1;
  const lastAsked = mock.asked[mock.asked.length - 1];
  const answerText = mock.answerTurns
    .map((turn) => turn.text.trim())
    .filter((text) => text !== "")
    .join(" ");
  const canRepeat = answering && mock.config?.speak === true && speechAvailable;

  return (
    <div data-testid="mock-running" className="flex h-full flex-col">
      <header className="flex items-center justify-between gap-3 px-5 pt-4 pb-2">
        <h2 data-testid="mock-header" className="text-sm font-medium text-neutral-200">
          {bilingual_text("模拟面试", "Mock interview")} ·{" "}
          {bilingual_text(`第 ${mock.index + 1}/${total} 题`, `Question ${mock.index + 1} of ${total}`)}
        </h2>
        <button
          type="button"
          title={bilingual_text("放弃这一场，不保存", "Quit without saving")}
          onClick={mock.cancel}
          className="rounded-lg px-2 py-1 text-xs text-neutral-400 hover:bg-fg/10 hover:text-red-300"
        >
          {bilingual_text("放弃", "Quit")}
        </button>
      </header>
      <div className="mx-5 h-1 overflow-hidden rounded-full bg-fg/10">
        <div
          data-testid="mock-progress"
          className="h-full rounded-full bg-accent transition-[width]"
          style={{ width: `${progressPercent(mock.index, total, answering)}%` }}
        />
      </div>

      <div className="hud-scroll flex-1 space-y-4 overflow-y-auto px-5 py-4">
        {mock.index === 0 && mock.usedFallback && (
          <p data-testid="mock-fallback" className="text-xs text-amber-300">
            {bilingual_text("出题没有成功，这一场使用通用题库。", "Couldn’t generate questions, so this session uses a general set.")}
          </p>
        )}
        <div className="space-y-1">
          <p data-testid="mock-question" className="text-xl leading-snug font-semibold text-neutral-50">
            {question}
          </p>
          <TranslationLine text={question} style={{ fontSize: 13 }} />
        </div>

        {mock.phase === "speaking" && (
          <div className="flex items-center gap-3 text-sm text-neutral-400">
            <span>{bilingual_text("正在朗读题目…", "Reading the question…")}</span>
            <button type="button" onClick={mock.skipSpeaking} className="text-xs text-accent-soft hover:text-accent-softer">
              {bilingual_text("跳过朗读", "Skip")}
            </button>
          </div>
        )}

        {answering && (
          <div className="space-y-3">
            <div className="flex items-center gap-3">
              <span className="text-xs text-neutral-500">{bilingual_text("麦克风音量", "Mic level")}</span>
              <div className="h-1.5 flex-1 overflow-hidden rounded-full bg-fg/10">
                <div data-testid="mock-meter" className="h-full bg-emerald-400" style={{ width: `${meterPercent(mock.level)}%` }} />
              </div>
              <span data-testid="mock-clock" className="font-mono text-xs text-neutral-300 tabular-nums">
                {formatClock(lastAsked ? lastAsked.answerFrom : null, now)}
              </span>
            </div>
            <div data-testid="mock-answer" className="min-h-16 rounded-xl bg-fg/5 p-3 text-sm text-neutral-200">
              {answerText || (
                <span className="text-neutral-500">
                  {bilingual_text(
                    "请开始回答。说完点「下一题」，转写会稍晚一点出现。",
                    "Start answering. Click “Next” when done; the transcript appears with a short delay.",
                  )}
                </span>
              )}
            </div>
          </div>
        )}

        {mock.reference && (
          <ReferenceSection
            reference={mock.reference}
            question={question}
            questionIndex={mock.index}
            librariesEnabled={librariesEnabled}
            open={referenceOpen}
            onToggle={() => setReferenceOpen((open) => !open)}
          />
        )}

        {mock.error && (
          <p data-testid="mock-error" className="text-xs text-red-400">
            {mock.error}
          </p>
        )}
      </div>

      <footer className="flex items-center gap-3 px-5 pt-2 pb-4">
        <button
          type="button"
          data-testid="mock-repeat"
          title={bilingual_text("再读一遍题目", "Read the question again")}
          disabled={!canRepeat}
          onClick={mock.repeat}
          className="rounded-lg px-3 py-1.5 text-sm text-neutral-300 hover:bg-fg/10 disabled:opacity-40"
        >
          {bilingual_text("重听", "Repeat")}
        </button>
        <button
          type="button"
          data-testid="mock-next"
          title={HOTKEYS.commit}
          disabled={!answering}
          onClick={mock.next}
          className="bg-main rounded-lg px-4 py-1.5 text-sm font-medium text-main-fg disabled:opacity-40"
        >
          {isLast ? bilingual_text("结束并评分", "Finish & score") : bilingual_text("下一题", "Next")}
        </button>
        {answering && !isLast && (
          <button
            type="button"
            data-testid="mock-finish"
            onClick={mock.finish}
            className="text-xs text-accent-soft hover:text-accent-softer"
          >
            {bilingual_text("提前结束并评分", "Finish now & score")}
          </button>
        )}
      </footer>
    </div>
  );
}
