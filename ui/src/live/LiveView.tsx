// A minimal live panel: start/stop, the run's status, what is being heard, the transcript and
// the question records, each detected question with the chat's answer streaming under it.
import { useEffect, useState } from "react";
import { useChat } from "../chat";
import { AnswerCard } from "../answerView";
import { useConversationHistory } from "../history";
import { bilingual_text, useUiLanguage } from "../i18n";
import { pickSttProvider } from "../providers";
import { hasSecret, useApiSettings } from "../settings";
import type { TurnSnapshot } from "../turns";
import { chatAnswerOps } from "./chatAnswers";
import { startLabel, stopLabel } from "./messages";
import type { ListeningInputs } from "./types";
import { useLiveListening } from "./useLiveListening";

export function turnStatusLabel(listening: boolean, turn: TurnSnapshot): string {
  if (!listening) return bilingual_text("未收听", "Not listening");
  if (turn.state === "speaking") return bilingual_text("正在听", "Listening");
  if (turn.state === "paused") return turn.pending > 0 ? bilingual_text("转写中", "Transcribing") : bilingual_text("等待中", "Waiting");
  return bilingual_text("等待提问", "Waiting for a question");
}

const statusText: Record<string, () => string> = {
  checking: () => bilingual_text("判断中", "Checking"),
  answered: () => bilingual_text("已回答", "Answered"),
  pending: () => bilingual_text("待提问", "Not asked"),
  ignored: () => bilingual_text("已忽略", "Ignored"),
  merged: () => bilingual_text("已并入下一问", "Merged into next"),
};

export function LiveView() {
  useUiLanguage();
  const settings = useApiSettings();
  const history = useConversationHistory();
  const [chatError, setChatError] = useState<string | null>(null);
  const chat = useChat({
    onError: setChatError,
    mode: settings.mode,
    model: settings.model,
    provider: settings.provider,
    profile: settings.profile,
  });
  const inputs: ListeningInputs = {
    whisperProvider: pickSttProvider(settings.whisperProvider, hasSecret) ?? settings.whisperProvider,
    language: settings.whisperLanguage,
    profile: settings.profile,
    provider: settings.provider,
    model: settings.model,
    autoAsk: settings.autoAsk,
    recordSelf: settings.recordSelf,
    scenario: settings.mode,
    ...chatAnswerOps(chat),
  };
  const { controller, state } = useLiveListening(inputs);
  const { transcript, questionLog } = state;
  const { messages } = chat;

  useEffect(() => {
    history.saveCurrentConversation(messages, settings.mode, { transcript, questionLog });
    // Saved whenever what was heard, asked or answered changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [messages, transcript, questionLog, settings.mode]);

  const streamingId = chat.isStreaming ? chat.getLastAssistantMessage()?.id : undefined;
  // The answer message the chat shows for each turn.
  const answerOf = (turnId: number) => messages.find((m) => chat.answerTurns[m.id] === turnId);

  const ready = controller !== null && settings.isInitialized;
  const toggle = () => void (state.isListening ? controller?.stopListening() : controller?.startListening());

  return (
    <div className="flex h-full w-full flex-col gap-3 overflow-auto p-4 text-sm text-neutral-100" data-testid="live-view">
      <div className="flex items-center gap-3">
        <button
          type="button"
          data-testid="live-toggle"
          disabled={!ready}
          onClick={toggle}
          className={`rounded px-3 py-1.5 font-medium disabled:opacity-50 ${state.isListening ? "bg-red-600" : "bg-green-600"}`}
        >
          {state.isListening ? stopLabel() : startLabel()}
        </button>
        <span data-testid="live-status" data-listening={String(state.isListening)} data-turn-state={state.turn.state}>
          {turnStatusLabel(state.isListening, state.turn)}
        </span>
        {state.reconnecting && (
          <span data-testid="live-reconnecting" className="text-amber-400">
            {bilingual_text("正在重新连接声音设备…", "Reconnecting the audio device…")}
          </span>
        )}
      </div>
      {state.isListening && (
        <p data-testid="live-device" className="text-neutral-400">
          {state.deviceInfo}
        </p>
      )}
      {state.error && (
        <p data-testid="live-error" className="rounded border border-red-500/50 bg-red-950/40 p-2 text-red-300">
          {state.error}
        </p>
      )}
      {(chatError ?? chat.failure?.message) && (
        <p data-testid="chat-error" className="rounded border border-red-500/50 bg-red-950/40 p-2 text-red-300">
          {chatError ?? chat.failure?.message}
        </p>
      )}
      {state.quotaExhausted && (
        <p data-testid="live-quota" className="text-amber-300">
          {bilingual_text("Zorv 云时长已用完，收听已自动停止", "Zorv Cloud time is used up; listening has stopped")}
        </p>
      )}
      <p data-testid="live-heard" className="min-h-5 text-neutral-200">
        {state.turn.text}
      </p>
      <ul data-testid="live-questions" className="flex flex-col gap-1">
        {state.questions.map((q) => {
          const answer = answerOf(q.turnId);
          return (
            <li key={q.turnId} data-testid="question-record" data-turn-id={q.turnId} data-status={q.status}>
              <span className="text-neutral-100">{q.question}</span>{" "}
              <span className="text-neutral-400">· {statusText[q.status]?.() ?? q.status}</span>
              {answer && (
                <div className="mt-1 flex items-start gap-2">
                  <div
                    data-testid="answer"
                    data-turn-id={q.turnId}
                    data-streaming={String(answer.id === streamingId)}
                    className="min-w-0 flex-1"
                  >
                    <AnswerCard
                      pair={{ id: answer.id, question: q.question, answer: answer.content }}
                      streaming={answer.id === streamingId}
                      fontScale={settings.hudFontScale}
                      showQuestion={false}
                    />
                  </div>
                  {answer.id === streamingId && (
                    <button
                      type="button"
                      data-testid="answer-stop"
                      onClick={chat.stopGeneration}
                      className="rounded bg-neutral-700 px-2 py-0.5 text-xs"
                    >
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
        {transcript.map((entry, i) => (
          <li key={i} data-testid="transcript-entry" data-source={entry.source}>
            {entry.source === "self" ? bilingual_text("我：", "Me: ") : bilingual_text("对方：", "Them: ")}
            {entry.text}
          </li>
        ))}
      </ul>
    </div>
  );
}
