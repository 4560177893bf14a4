// The overlay's footer (moving between answers) and the hotkey reminders shown while listening.
import { ChevronLeft, ChevronRight } from "lucide-react";
import { bilingual_text } from "../../base/i18n";
import { displayAccelerator, HOTKEYS } from "../../services/shortcuts";
import { movePairIndex } from "./format";

/** "Ctrl+Shift+Space submit · Ctrl+Shift+S stop": each hotkey, a blank and its word. */
export function HotkeyHint({ entries, testId }: { entries: ReadonlyArray<readonly [string, string]>; testId: string }) {
  return (
    <p data-testid={testId} className="text-[11px] leading-4 text-neutral-500">
      {entries.map(([key, word]) => `${displayAccelerator(key)} ${word}`).join(" · ")}
    </p>
  );
}

export const splitHintEntries = () =>
  [
    [HOTKEYS.commit, bilingual_text("立即提交", "submit")],
    [HOTKEYS.discard, bilingual_text("丢弃", "discard")],
    [HOTKEYS.stop, bilingual_text("停止回答", "stop answer")],
  ] as const;

export interface FooterProps {
  pairCount: number;
  /** -1 without pairs. */
  currentIndex: number;
  atLatest: boolean;
  skipped: number;
  listening: boolean;
  onPairIndexChange(index: number | null): void;
}

export function Footer({ pairCount, currentIndex, atLatest, skipped, listening, onPairIndexChange }: FooterProps) {
  const move = (k: number) => {
    const index = movePairIndex(k, pairCount);
    if (index !== undefined) onPairIndexChange(index);
  };
  const previous = bilingual_text("上一条", "Previous");
  const next = bilingual_text("下一条", "Next");
  const step =
    "flex size-6 items-center justify-center rounded-md text-neutral-300 hover:bg-fg/10 disabled:cursor-not-allowed disabled:opacity-30";
  return (
    <div data-testid="live-footer" className="flex flex-wrap items-center gap-x-1.5 gap-y-0.5 border-t border-fg/10 px-2 py-1 text-xs">
      <button
        type="button"
        className={step}
        aria-label={previous}
        title={`${previous} (${displayAccelerator(HOTKEYS.prev)})`}
        disabled={currentIndex <= 0}
        onClick={() => move(currentIndex - 1)}
      >
        <ChevronLeft size={15} aria-hidden />
      </button>
      <span data-testid="pair-counter" className="min-w-10 text-center text-neutral-300 tabular-nums">
        {pairCount === 0 ? "—" : `${currentIndex + 1} / ${pairCount}`}
      </span>
      <button
        type="button"
        className={step}
        aria-label={next}
        title={`${next} (${displayAccelerator(HOTKEYS.next)})`}
        disabled={atLatest || pairCount === 0}
        onClick={() => move(currentIndex + 1)}
      >
        <ChevronRight size={15} aria-hidden />
      </button>
      {!atLatest && (
        <button
          type="button"
          data-testid="pair-latest"
          onClick={() => onPairIndexChange(null)}
          className="shrink-0 rounded-md bg-sky-500/20 px-1.5 py-0.5 text-sky-400 hover:bg-sky-500/30"
        >
          {bilingual_text("回到最新", "Latest")}
        </button>
      )}
      {skipped > 0 && (
        <span
          data-testid="skipped-count"
          className="shrink-0 text-neutral-500"
          title={bilingual_text("寒暄、噪声、不完整的话不会触发回答", "Small talk, noise and fragments don’t trigger answers")}
        >
          {bilingual_text(`已跳过 ${skipped} 句`, `${skipped} skipped`)}
        </span>
      )}
      {listening && (
        <div className="ml-auto">
          <HotkeyHint
            testId="footer-hint"
            entries={[
              [HOTKEYS.commit, bilingual_text("提交", "submit")],
              [HOTKEYS.stop, bilingual_text("停止", "stop")],
            ]}
          />
        </div>
      )}
    </div>
  );
}
