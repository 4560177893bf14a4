// The workspace's top bar: start/stop and the live status on the left, the tools on the right.
import {
  Camera,
  Columns2,
  ImagePlus,
  Keyboard,
  Layers,
  LoaderCircle,
  MessageSquare,
  Mic,
  MicOff,
  SlidersHorizontal,
  Target,
  Timer,
  Trash2,
  Zap,
} from "lucide-react";
import { bilingual_text } from "../../base/i18n";
import { scenarioLabels } from "../../services/prompts";
import { HOTKEYS } from "../../services/shortcuts";
import type { WorkspaceView } from "./derive";
import { formatCloudBalance, turnStatus, type StatusTone } from "./format";
import { IconButton } from "./IconButton";
import type { LiveWorkspaceInputs } from "./inputs";

export type Popout = "display" | "shortcuts" | null;

export interface ControlBarProps {
  inputs: LiveWorkspaceInputs;
  view: WorkspaceView;
  popout: Popout;
  onPopout(popout: Popout): void;
  /** Some hotkey is held by another program. */
  hotkeyFailed: boolean;
}

const DOT: Record<StatusTone, string> = {
  grey: "bg-neutral-500",
  green: "bg-emerald-400",
  amber: "bg-amber-400",
};

function StatusDot({ tone, pulse }: { tone: StatusTone; pulse: boolean }) {
  return (
    <span aria-hidden data-pulse={String(pulse)} className={`size-2 shrink-0 rounded-full ${DOT[tone]}${pulse ? " pulse-dot" : ""}`} />
  );
}

function StartStop({ listening, onStart, onStop }: { listening: boolean; onStart(): void; onStop(): void }) {
  return (
    <button
      type="button"
      data-testid="live-toggle"
      onClick={listening ? onStop : onStart}
      className={`flex shrink-0 items-center gap-1.5 rounded-md px-2.5 py-1 text-xs font-medium text-white transition-colors ${
        listening ? "bg-red-600 hover:bg-red-500" : "bg-emerald-700 hover:bg-emerald-600"
      }`}
    >
      {listening ? <MicOff size={14} aria-hidden /> : <Mic size={14} aria-hidden />}
      {listening ? bilingual_text("停止收听", "Stop listening") : bilingual_text("开始收听", "Start listening")}
    </button>
  );
}

function CloudChip({ seconds, low }: { seconds: number; low: boolean }) {
  return (
    <span
      data-testid="cloud-balance"
      data-low={String(low)}
      title={bilingual_text("Zorv 云剩余时长", "Zorv Cloud time left")}
      className={`flex shrink-0 items-center gap-1 rounded-md px-1.5 py-0.5 text-xs tabular-nums ${
        seconds <= 0 ? "text-red-400" : "text-neutral-300"
      } ${low ? "bg-amber-500/20" : ""}`}
    >
      <Timer size={13} aria-hidden />
      {formatCloudBalance(seconds)}
    </span>
  );
}

export function ControlBar({ inputs, view, popout, onPopout, hotkeyFailed }: ControlBarProps) {
  const status = turnStatus(inputs.isListening, inputs.turn);
  const toggle = (which: Exclude<Popout, null>) => onPopout(popout === which ? null : which);
  const accurate = inputs.quality === "accurate";
  const shortName = scenarioLabels(inputs.scenario).short;
  const layout = view.split
    ? {
        label: bilingual_text("切换到悬浮层", "Switch to overlay"),
        tooltip: bilingual_text(
          "切换到悬浮层：单栏，一次一张问答卡片，适合缩小窗口叠在会议上",
          "Switch to overlay: one answer card at a time, good for a small window over the meeting",
        ),
      }
    : {
        label: bilingual_text("切换到分栏", "Switch to split view"),
        tooltip: bilingual_text(
          "切换到分栏：左边问题列表，右边完整回答记录",
          "Switch to split view: questions on the left, all answers on the right",
        ),
      };

  return (
    <div className="flex flex-wrap items-center gap-x-2 gap-y-1 px-2 py-1.5" data-testid="control-bar">
      <div className="flex min-w-0 items-center gap-2">
        {!view.preflightShown && <StartStop listening={inputs.isListening} onStart={inputs.onStart} onStop={inputs.onStop} />}
        <span
          data-testid="live-status"
          data-listening={String(inputs.isListening)}
          data-turn-state={inputs.turn.state}
          // The device line goes once answers show; the device stays at hand here.
          title={inputs.isListening ? inputs.deviceInfo : undefined}
          className="flex min-w-0 items-center gap-1.5 text-xs text-neutral-300"
        >
          <StatusDot tone={status.tone} pulse={status.pulse} />
          <span className="truncate">{status.label}</span>
        </span>
        {inputs.scenario !== "interview" && (
          <span
            data-testid="scenario-chip"
            title={bilingual_text(
              "当前不是面试场景，判题和回答按这个场景来。停止收听后可在标题栏切换。",
              "Not in interview mode: questions and replies follow this scenario. Switch it in the title bar after stopping.",
            )}
            className="shrink-0 rounded-md bg-sky-500/15 px-1.5 py-0.5 text-xs text-sky-400"
          >
            {bilingual_text(shortName.zh, shortName.en)}
          </span>
        )}
      </div>

      <div className="ml-auto flex items-center gap-0.5">
        {typeof inputs.cloudBalanceSeconds === "number" && <CloudChip seconds={inputs.cloudBalanceSeconds} low={view.lowBalance} />}
        {inputs.quality !== undefined && (
          <IconButton
            testId="quality-toggle"
            label={bilingual_text("回答模式", "Answer mode")}
            tooltip={
              accurate
                ? bilingual_text("回答模式：准。点击切回「快」", "Answer mode: Accurate. Click for Fast")
                : bilingual_text("回答模式：快。点击切到「准」（更深入，稍慢）", "Answer mode: Fast. Click for Accurate (deeper, slower)")
            }
            pressed={accurate}
            tone={accurate ? "text-amber-400" : undefined}
            onClick={() => inputs.onQualityChange(accurate ? "fast" : "accurate")}
          >
            {accurate ? <Target size={15} aria-hidden /> : <Zap size={15} aria-hidden />}
          </IconButton>
        )}
        <IconButton
          testId="screenshot-button"
          label={bilingual_text("截图解题", "Solve from screenshot")}
          tooltip={bilingual_text(
            `截图解题（${HOTKEYS.screenshot}）：截取题目所在的窗口，给出思路和代码`,
            `Solve from screenshot (${HOTKEYS.screenshot}): captures the window with the problem and gives an approach and code`,
          )}
          disabled={inputs.capturing}
          onClick={inputs.onScreenshot}
        >
          {inputs.capturing ? <LoaderCircle size={15} className="animate-spin" aria-hidden /> : <Camera size={15} aria-hidden />}
        </IconButton>
        <IconButton
          testId="add-page-button"
          label={bilingual_text("多页题目：加一页", "Multi-page problem: add a page")}
          tooltip={bilingual_text(
            `题目有好几页：每页按一次（${HOTKEYS.addPage}），截完再一起解答`,
            `Problem spans several pages? Press once per page (${HOTKEYS.addPage}), then solve them together`,
          )}
          disabled={inputs.capturing}
          onClick={inputs.onAddPage}
        >
          <ImagePlus size={15} aria-hidden />
        </IconButton>
        <IconButton
          testId="layout-toggle"
          label={layout.label}
          tooltip={layout.tooltip}
          onClick={() => inputs.onLayoutChange(view.split ? "hud" : "split")}
        >
          {view.split ? <Layers size={15} aria-hidden /> : <Columns2 size={15} aria-hidden />}
        </IconButton>
        {!view.split && (
          <IconButton
            testId="display-button"
            label={bilingual_text("显示选项", "Display options")}
            tooltip={bilingual_text("显示选项：字号、透明度、鼠标穿透", "Text size, opacity, click-through")}
            expanded={popout === "display"}
            onClick={() => toggle("display")}
          >
            <SlidersHorizontal size={15} aria-hidden />
          </IconButton>
        )}
        <IconButton
          testId="shortcuts-button"
          label={bilingual_text("快捷键", "Shortcuts")}
          tooltip={
            hotkeyFailed
              ? bilingual_text("有快捷键被其他程序占用", "Some shortcuts are used by another app")
              : bilingual_text("查看快捷键", "Show shortcuts")
          }
          expanded={popout === "shortcuts"}
          tone={hotkeyFailed ? "text-amber-400" : undefined}
          onClick={() => toggle("shortcuts")}
        >
          <Keyboard size={15} aria-hidden />
        </IconButton>
        {!view.split && (
          <IconButton
            testId="show-chat"
            label={bilingual_text("对话记录", "Conversation")}
            tooltip={bilingual_text("对话记录（可手动输入问题）", "Conversation (type a question yourself)")}
            onClick={inputs.onShowChat}
          >
            <MessageSquare size={15} aria-hidden />
          </IconButton>
        )}
        {!inputs.isListening && inputs.questions.length > 0 && (
          <IconButton
            testId="clear-questions"
            label={bilingual_text("清除", "Clear")}
            tooltip={bilingual_text("清除问题列表", "Clear the question list")}
            onClick={inputs.onClearQuestions}
          >
            <Trash2 size={15} aria-hidden />
          </IconButton>
        )}
      </div>
    </div>
  );
}
