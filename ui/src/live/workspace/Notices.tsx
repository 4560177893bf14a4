// The strips under the control bar: levels, click-through, the preflight link, the device,
// the cloud time, errors and the questions waiting to be asked.
import { useSyncExternalStore } from "react";
import { LevelMeter, meterPercent } from "../audioCheck";
import type { AudioLevels } from "..";
import { bilingual_text } from "../../base/i18n";
import { HOTKEYS } from "../../services/shortcuts";
import type { WorkspaceView } from "./derive";
import type { LevelSource, LiveWorkspaceInputs } from "./inputs";

export interface NoticesProps {
  inputs: LiveWorkspaceInputs;
  view: WorkspaceView;
  onShowPreflight(): void;
}

/** The meter width of one level; the meter redraws only when that whole percentage changes. */
function useMeterPercent(levels: LevelSource, which: keyof AudioLevels): number {
  const percent = () => meterPercent(levels.get()[which]);
  return useSyncExternalStore(levels.subscribe, percent, percent);
}

function RemoteLevel({ levels }: { levels: LevelSource }) {
  const percent = useMeterPercent(levels, "level");
  return (
    <div aria-hidden className="h-0.5 w-full bg-fg/5" data-testid="remote-level">
      <div className="h-full bg-emerald-400 transition-[width] duration-100" style={{ width: `${percent}%` }} />
    </div>
  );
}

function MicLevel({ levels }: { levels: LevelSource }) {
  const percent = useMeterPercent(levels, "selfLevel");
  return (
    <div className="flex items-center gap-2 px-3 pt-1 text-xs text-neutral-400" data-testid="mic-level">
      <span className="shrink-0">{bilingual_text("我的麦克风", "My mic")}</span>
      <LevelMeter percent={percent} label={bilingual_text("我的麦克风音量", "My mic level")} />
    </div>
  );
}

function PendingQuestions({ pending, onAsk }: { pending: WorkspaceView["pending"]; onAsk: LiveWorkspaceInputs["onAsk"] }) {
  return (
    <ul className="flex flex-col gap-1" data-testid="pending-questions">
      {pending.map((record) => (
        <li key={record.turnId} className="flex items-center gap-2 rounded-md bg-fg/5 px-2 py-1 text-xs">
          <span className="min-w-0 flex-1 truncate text-neutral-200" title={record.question}>
            {record.question}
          </span>
          <button
            type="button"
            onClick={() => onAsk(record)}
            className="shrink-0 rounded-md bg-sky-500/20 px-2 py-0.5 text-sky-400 hover:bg-sky-500/30"
          >
            {bilingual_text("回答", "Answer")}
          </button>
        </li>
      ))}
    </ul>
  );
}

export function Notices({ inputs, view, onShowPreflight }: NoticesProps) {
  const key = HOTKEYS.clickThrough;
  const strips = [
    inputs.clickThrough && (
      <p key="click-through" data-testid="click-through-notice" className="rounded-md bg-amber-500/15 px-2 py-1 text-xs text-amber-200">
        {bilingual_text(`鼠标穿透已开启，按 ${key} 关闭`, `Click-through is on. Press ${key} to turn it off`)}
      </p>
    ),
    !inputs.isListening && !view.preflightShown && (
      <button
        key="preflight-link"
        type="button"
        data-testid="preflight-link"
        onClick={onShowPreflight}
        className="self-start text-xs text-accent-soft hover:text-accent-softer hover:underline"
      >
        {bilingual_text("开始前检查", "Before you start")}
      </button>
    ),
    inputs.isListening && view.currentIndex < 0 && inputs.deviceInfo && (
      <p key="device" data-testid="live-device" className="truncate text-xs text-neutral-400" title={inputs.deviceInfo}>
        {inputs.deviceInfo}
      </p>
    ),
    inputs.quotaExhausted && (
      <div
        key="quota"
        data-testid="live-quota"
        className="rounded-md border border-amber-500/40 bg-amber-500/10 p-2 text-xs text-amber-200"
      >
        <p className="font-medium">
          {bilingual_text("Zorv 云时长已用完，收听已自动停止", "Zorv Cloud time is used up; listening has stopped")}
        </p>
        <p className="mt-0.5 text-amber-100">
          {bilingual_text(
            "可以在设置中改用自带的 API Key 继续使用；购买时长即将上线。",
            "You can switch to your own API key in Settings. Buying more time is coming soon.",
          )}
        </p>
        <button type="button" onClick={inputs.onOpenSettings} className="mt-1 underline hover:no-underline">
          {bilingual_text("打开设置", "Open settings")}
        </button>
      </div>
    ),
    view.lowBalance && !inputs.quotaExhausted && (
      <p key="low" data-testid="live-low-balance" className="rounded-md bg-amber-500/10 px-2 py-1 text-xs text-amber-200">
        {bilingual_text(
          "Zorv 云时长剩余不足 5 分钟，用完后收听会自动停止。",
          "Less than 5 minutes of Zorv Cloud time left; listening stops when it runs out.",
        )}
      </p>
    ),
    inputs.error && (
      <p
        key="error"
        role="alert"
        data-testid="live-error"
        className="rounded-md border border-red-500/40 bg-red-500/10 px-2 py-1 text-xs text-red-300"
      >
        {inputs.error}
      </p>
    ),
    !view.split && !view.preflightShown && view.pending.length > 0 && (
      <PendingQuestions key="pending" pending={view.pending} onAsk={inputs.onAsk} />
    ),
  ].filter(Boolean);

  return (
    <>
      {inputs.isListening && <RemoteLevel levels={inputs.levels} />}
      {inputs.isListening && inputs.recordingSelf && <MicLevel levels={inputs.levels} />}
      {strips.length > 0 && <div className="flex flex-col gap-1.5 px-3 pt-2">{strips}</div>}
    </>
  );
}
