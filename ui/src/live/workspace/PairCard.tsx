import { Check } from "lucide-react";
import { TranslationLine, type AnswerPair } from "../../answers/answerView";
import { bilingual_text } from "../../base/i18n";
import { focusCardProps } from "./focusable";

/** A question of a reopened session (no turn records), in the split view's left column. */
export function PairCard({ pair, onFocus }: { pair: AnswerPair; onFocus(question: string): void }) {
  return (
    <div
      data-testid="pair-card"
      {...focusCardProps(() => onFocus(pair.question))}
      className="flex cursor-pointer gap-2 rounded-lg bg-fg/5 p-2 text-sm hover:bg-fg/10"
    >
      <div className="min-w-0 flex-1">
        <p className="line-clamp-3 break-words text-neutral-100">{pair.question}</p>
        <TranslationLine text={pair.question} style={{ fontSize: 12 }} />
      </div>
      <span className="flex shrink-0 items-center gap-1 self-start text-xs text-emerald-400">
        <Check size={12} aria-hidden />
        {bilingual_text("已回答", "Answered")}
      </span>
    </div>
  );
}
