// The panel shown while listening to a call: start/stop, the turn status, what is being heard,
// and the question records with their answers.
import { Mic, MicOff } from "lucide-react";
import { AnswerCard } from "../answerView";
import { bilingual_text } from "../i18n";
import { turnStatusLabel } from "../live";
import { formatCloudBalance, isLowBalance } from "./format";
import type { LiveWorkspaceInputs } from "./inputs";
import { TurnRecordCard } from "./TurnRecordCard";

export function LiveWorkspace(props: LiveWorkspaceInputs) {
  const { cloudBalanceSeconds } = props;
  const turnActive = props.turn.state !== "idle";
  const checking = props.questions.some((q) => q.status === "checking");
  const low = isLowBalance(cloudBalanceSeconds) && !props.quotaExhausted;
  const submitLabel = bilingual_text("现在提交", "Submit now");
  const discardLabel = bilingual_text("丢弃", "Discard");
  return (
    <div
      className="flex h-full min-h-0 w-full flex-col gap-2 overflow-auto p-3 text-sm text-neutral-100"
      data-testid="live-view"
      // The overlay's answers scroll with the root's hotkeys; in split view the chat column does.
      {...(props.layout === "hud" ? { "data-answer-scroll": "" } : {})}
    >
      <div className="flex items-center gap-3">
        <button
          type="button"
          data-testid="live-toggle"
          onClick={props.isListening ? props.onStop : props.onStart}
          className={`flex items-center gap-1.5 rounded px-3 py-1.5 font-medium disabled:opacity-50 ${props.isListening ? "bg-red-600" : "bg-green-600"}`}
        >
          {props.isListening ? <MicOff size={14} /> : <Mic size={14} />}
          {props.isListening ? bilingual_text("停止收听", "Stop listening") : bilingual_text("开始收听", "Start listening")}
        </button>
        <span data-testid="live-status" data-listening={String(props.isListening)} data-turn-state={props.turn.state}>
          {turnStatusLabel(props.isListening, props.turn)}
        </span>
        <div className="flex-1" />
        {typeof cloudBalanceSeconds === "number" && (
          <span
            data-testid="cloud-balance"
            title={bilingual_text("Zorv 云剩余时长", "Zorv Cloud time left")}
            className={`rounded px-2 py-0.5 text-xs ${cloudBalanceSeconds <= 0 ? "text-red-400" : ""} ${isLowBalance(cloudBalanceSeconds) ? "bg-amber-900/50" : ""}`}
          >
            {formatCloudBalance(cloudBalanceSeconds)}
          </span>
        )}
      </div>
      {props.isListening && (
        <p data-testid="live-device" className="text-neutral-400">
          {props.deviceInfo}
        </p>
      )}
      {props.quotaExhausted && (
        <div data-testid="live-quota" className="rounded border border-amber-500/50 bg-amber-950/40 p-2 text-amber-200">
          <p>{bilingual_text("Zorv 云时长已用完，收听已自动停止", "Zorv Cloud time is used up; listening has stopped")}</p>
          <p className="text-xs">
            {bilingual_text(
              "可以在设置中改用自带的 API Key 继续使用；购买时长即将上线。",
              "You can switch to your own API key in Settings. Buying more time is coming soon.",
            )}
          </p>
          <button type="button" className="mt-1 underline" onClick={props.onOpenSettings}>
            {bilingual_text("打开设置", "Open settings")}
          </button>
        </div>
      )}
      {low && (
        <p data-testid="live-low-balance" className="text-amber-300">
          {bilingual_text(
            "Zorv 云时长剩余不足 5 分钟，用完后收听会自动停止。",
            "Less than 5 minutes of Zorv Cloud time left; listening stops when it runs out.",
          )}
        </p>
      )}
      {props.error && (
        <p data-testid="live-error" className="rounded border border-red-500/50 bg-red-950/40 p-2 text-red-300">
          {props.error}
        </p>
      )}
      <div className="flex min-h-5 items-center gap-2">
        <p data-testid="live-heard" className="min-w-0 flex-1 text-neutral-200">
          {turnActive
            ? props.turn.text || bilingual_text("正在识别…", "Recognizing…")
            : checking
              ? bilingual_text("判断是不是问题…", "Checking whether it’s a question…")
              : ""}
          {turnActive && props.turn.speculating && bilingual_text(" · 回答已在准备", " · answer ready soon")}
        </p>
        {turnActive && (
          <>
            <button
              type="button"
              disabled={!props.turn.text}
              title={`${submitLabel} (Ctrl+Shift+Space)`}
              onClick={props.onCommitNow}
              className="rounded bg-sky-700 px-2 py-0.5 text-xs disabled:opacity-50"
            >
              {submitLabel}
            </button>
            <button type="button" title={`${discardLabel} (Ctrl+Shift+X)`} onClick={props.onDiscard} className="rounded bg-neutral-700 px-2 py-0.5 text-xs">
              {discardLabel}
            </button>
          </>
        )}
      </div>
      <ul data-testid="live-questions" className="flex flex-col gap-1">
        {props.questions.map((q) => {
          const pair = props.pairs.find((p) => p.turnId === q.turnId);
          const streaming = pair !== undefined && props.streaming && pair === props.pairs[props.pairs.length - 1];
          return (
            <li key={q.turnId} data-testid="question-record" data-turn-id={q.turnId} data-status={q.status}>
              <TurnRecordCard record={q} onAsk={props.onAsk} onFocus={props.onFocusQuestion} />
              {pair && (
                <div data-testid="answer" data-turn-id={q.turnId} data-streaming={String(streaming)} className="mt-1 min-w-0">
                  <AnswerCard pair={{ ...pair, question: q.question }} streaming={streaming} fontScale={props.fontScale} showQuestion={false} />
                </div>
              )}
            </li>
          );
        })}
      </ul>
    </div>
  );
}
