// The panel shown while listening to a call: start/stop, the turn status, what is being heard,
// the question records with their answers, and the transcript of the run.
import { Mic, MicOff } from "lucide-react";
import { AnswerCard, type FontScale } from "../answerView";
import type { ChatMessage } from "../history";
import { bilingual_text } from "../i18n";
import { turnStatusLabel, type ListeningState } from "../live";
import type { QuestionRecord } from "../pipeline/types";
import { formatCloudBalance, isLowBalance } from "./format";
import { TurnRecordCard } from "./TurnRecordCard";

export interface LiveWorkspaceProps {
  state: ListeningState;
  /** The controller exists and settings are loaded. */
  ready: boolean;
  /** The answer message shown under each turn, by turn id. */
  answerOf(turnId: number): ChatMessage | undefined;
  streamingId: string | undefined;
  fontScale: FontScale;
  cloudBalanceSeconds?: number;
  onStart(): void;
  onStop(): void;
  onCommitNow(): void;
  onDiscard(): void;
  onAsk(record: QuestionRecord): void;
  onFocusQuestion(question: string): void;
  onStopAnswer(): void;
  onOpenSettings(): void;
}

export function LiveWorkspace(props: LiveWorkspaceProps) {
  const { state, cloudBalanceSeconds } = props;
  const turnActive = state.turn.state !== "idle";
  const checking = state.questions.some((q) => q.status === "checking");
  const low = isLowBalance(cloudBalanceSeconds) && !state.quotaExhausted;
  const submitLabel = bilingual_text("现在提交", "Submit now");
  const discardLabel = bilingual_text("丢弃", "Discard");
  return (
    <div className="flex h-full min-h-0 w-full flex-col gap-2 overflow-auto p-3 text-sm text-neutral-100" data-testid="live-view">
      <div className="flex items-center gap-3">
        <button
          type="button"
          data-testid="live-toggle"
          disabled={!props.ready}
          onClick={state.isListening ? props.onStop : props.onStart}
          className={`flex items-center gap-1.5 rounded px-3 py-1.5 font-medium disabled:opacity-50 ${state.isListening ? "bg-red-600" : "bg-green-600"}`}
        >
          {state.isListening ? <MicOff size={14} /> : <Mic size={14} />}
          {state.isListening ? bilingual_text("停止收听", "Stop listening") : bilingual_text("开始收听", "Start listening")}
        </button>
        <span data-testid="live-status" data-listening={String(state.isListening)} data-turn-state={state.turn.state}>
          {turnStatusLabel(state.isListening, state.turn)}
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
      {state.isListening && (
        <p data-testid="live-device" className="text-neutral-400">
          {state.deviceInfo}
        </p>
      )}
      {state.quotaExhausted && (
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
      {state.error && (
        <p data-testid="live-error" className="rounded border border-red-500/50 bg-red-950/40 p-2 text-red-300">
          {state.error}
        </p>
      )}
      <div className="flex min-h-5 items-center gap-2">
        <p data-testid="live-heard" className="min-w-0 flex-1 text-neutral-200">
          {turnActive
            ? state.turn.text || bilingual_text("正在识别…", "Recognizing…")
            : checking
              ? bilingual_text("判断是不是问题…", "Checking whether it’s a question…")
              : ""}
          {turnActive && state.turn.speculating && bilingual_text(" · 回答已在准备", " · answer ready soon")}
        </p>
        {turnActive && (
          <>
            <button
              type="button"
              disabled={!state.turn.text}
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
        {state.questions.map((q) => {
          const answer = props.answerOf(q.turnId);
          const streaming = answer !== undefined && answer.id === props.streamingId;
          return (
            <li key={q.turnId} data-testid="question-record" data-turn-id={q.turnId} data-status={q.status}>
              <TurnRecordCard record={q} onAsk={props.onAsk} onFocus={props.onFocusQuestion} />
              {answer && (
                <div className="mt-1 flex items-start gap-2">
                  <div data-testid="answer" data-turn-id={q.turnId} data-streaming={String(streaming)} className="min-w-0 flex-1">
                    <AnswerCard
                      pair={{ id: answer.id, question: q.question, answer: answer.content }}
                      streaming={streaming}
                      fontScale={props.fontScale}
                      showQuestion={false}
                    />
                  </div>
                  {streaming && (
                    <button type="button" data-testid="answer-stop" onClick={props.onStopAnswer} className="rounded bg-neutral-700 px-2 py-0.5 text-xs">
                      {bilingual_text("停止", "Stop")}
                    </button>
                  )}
                </div>
              )}
            </li>
          );
        })}
      </ul>
      <ul data-testid="live-transcript" className="flex flex-col gap-0.5 text-neutral-400">
        {state.transcript.map((entry, i) => (
          <li key={i} data-testid="transcript-entry" data-source={entry.source}>
            {entry.source === "self" ? bilingual_text("我：", "Me: ") : bilingual_text("对方：", "Them: ")}
            {entry.text}
          </li>
        ))}
      </ul>
    </div>
  );
}
