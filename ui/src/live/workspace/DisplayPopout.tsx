// The overlay's display options: answer text size, background opacity and click-through.
import { AArrowDown, AArrowUp, MousePointerClick } from "lucide-react";
import type { FontScale } from "../../answers/answerView";
import { bilingual_text } from "../../base/i18n";
import { HOTKEYS } from "../../services/shortcuts";
import { nextOpacity } from "./format";

export interface DisplayPopoutProps {
  fontScale: FontScale;
  opacity: number;
  clickThrough: boolean;
  /** Ctrl+Shift+G is held by another program. */
  clickThroughHotkeyFailed: boolean;
  onFontScaleChange(scale: FontScale): void;
  onOpacityChange(opacity: number): void;
  onToggleClickThrough(): void;
}

const KEY = HOTKEYS.clickThrough;

export function DisplayPopout(props: DisplayPopoutProps) {
  const { fontScale, opacity, clickThrough } = props;
  // Turning it on without its hotkey would leave no way to turn it off again.
  const refuseClickThrough = props.clickThroughHotkeyFailed && !clickThrough;
  const percent = Math.round(opacity * 100);
  const step =
    "flex size-7 items-center justify-center rounded-md bg-fg/5 text-neutral-200 hover:bg-fg/10 disabled:cursor-not-allowed disabled:opacity-40";
  return (
    <div
      data-testid="display-popout"
      role="group"
      aria-label={bilingual_text("显示选项", "Display options")}
      className="glass-panel glass-menu absolute top-full right-2 z-20 mt-1 flex w-56 flex-col gap-2 p-3 text-xs text-neutral-200"
    >
      <div className="flex items-center justify-between gap-2">
        <span className="text-neutral-400">{bilingual_text("字号", "Text size")}</span>
        <div className="flex gap-1">
          <button
            type="button"
            className={step}
            aria-label={bilingual_text("缩小字号", "Smaller text")}
            title={bilingual_text("缩小字号", "Smaller text")}
            disabled={fontScale <= 0}
            onClick={() => props.onFontScaleChange((fontScale - 1) as FontScale)}
          >
            <AArrowDown size={15} aria-hidden />
          </button>
          <button
            type="button"
            className={step}
            aria-label={bilingual_text("放大字号", "Larger text")}
            title={bilingual_text("放大字号", "Larger text")}
            disabled={fontScale >= 2}
            onClick={() => props.onFontScaleChange((fontScale + 1) as FontScale)}
          >
            <AArrowUp size={15} aria-hidden />
          </button>
        </div>
      </div>
      <button
        type="button"
        data-testid="opacity-button"
        aria-label={bilingual_text("背景透明度", "Background opacity")}
        title={bilingual_text("背景透明度", "Background opacity")}
        onClick={() => props.onOpacityChange(nextOpacity(opacity))}
        className="flex items-center justify-between rounded-md bg-fg/5 px-2 py-1.5 hover:bg-fg/10"
      >
        <span>{bilingual_text("背景", "Background")}</span>
        <span className="tabular-nums">{percent}%</span>
      </button>
      <button
        type="button"
        data-testid="click-through-button"
        aria-pressed={clickThrough}
        // Not `disabled`, so the reason in the tooltip still shows on hover.
        aria-disabled={refuseClickThrough}
        title={
          refuseClickThrough
            ? bilingual_text(
                `${KEY} 被其他程序占用，打开后会无法关闭，所以暂不可用`,
                `${KEY} is used by another app, so you couldn’t turn this off again`,
              )
            : bilingual_text(`点击会落到下面的窗口，用 ${KEY} 关闭`, `Clicks pass to the window below. ${KEY} turns it off`)
        }
        onClick={refuseClickThrough ? undefined : props.onToggleClickThrough}
        className={`flex items-center gap-2 rounded-md px-2 py-1.5 aria-disabled:cursor-not-allowed aria-disabled:opacity-40 ${
          clickThrough ? "bg-amber-500/20 text-amber-200" : "bg-fg/5 hover:bg-fg/10"
        }`}
      >
        <MousePointerClick size={15} aria-hidden />
        {bilingual_text("鼠标穿透", "Click-through")}
      </button>
    </div>
  );
}
