// What is being heard right now, with the buttons that submit or drop it.
import { LoaderCircle } from "lucide-react";
import { bilingual_text } from "../../base/i18n";
import { HOTKEYS } from "../../services/shortcuts";
import type { TurnSnapshot } from "../turns";

export interface HeardStripProps {
  turn: TurnSnapshot;
  turnActive: boolean;
  checking: boolean;
  onCommitNow(): void;
  onDiscard(): void;
}

export function HeardStrip({ turn, turnActive, checking, onCommitNow, onDiscard }: HeardStripProps) {
  if (!turnActive && !checking) return null;
  const submit = bilingual_text("现在提交", "Submit now");
  const discard = bilingual_text("丢弃", "Discard");
  return (
    <div className="flex items-center gap-2 border-t border-fg/10 px-3 py-1.5" data-testid="heard-strip">
      <p data-testid="live-heard" className="line-clamp-2 min-w-0 flex-1 text-xs text-neutral-200">
        {turnActive ? (
          turn.text || bilingual_text("正在识别…", "Recognizing…")
        ) : (
          <span className="inline-flex items-center gap-1.5 text-neutral-400">
            <LoaderCircle size={12} className="animate-spin" aria-hidden />
            {bilingual_text("判断是不是问题…", "Checking whether it’s a question…")}
          </span>
        )}
        {turnActive && turn.speculating && (
          <span className="text-emerald-300">{bilingual_text(" · 回答已在准备", " · answer ready soon")}</span>
        )}
      </p>
      {turnActive && (
        <>
          <button
            type="button"
            data-testid="commit-now"
            disabled={!turn.text}
            title={`${submit} (${HOTKEYS.commit})`}
            onClick={onCommitNow}
            className="shrink-0 rounded-md bg-sky-500/20 px-2 py-0.5 text-xs text-sky-400 hover:bg-sky-500/30 disabled:cursor-not-allowed disabled:opacity-40"
          >
            {submit}
          </button>
          <button
            type="button"
            data-testid="discard"
            title={`${discard} (${HOTKEYS.discard})`}
            onClick={onDiscard}
            className="shrink-0 rounded-md bg-fg/10 px-2 py-0.5 text-xs text-neutral-200 hover:bg-fg/15"
          >
            {discard}
          </button>
        </>
      )}
    </div>
  );
}
