import type { ClipboardEvent, KeyboardEvent, RefObject } from "react";
import { bilingual_text } from "../base/i18n";

export interface CodeBoxesProps {
  boxes: readonly string[];
  disabled: boolean;
  invalid: boolean;
  refs: RefObject<(HTMLInputElement | null)[]>;
  /** Text arriving in box `index` (typed, autofilled or pasted). */
  onEnter: (index: number, text: string) => void;
  onKeyDown: (index: number, event: KeyboardEvent<HTMLInputElement>) => void;
}

/** Six one-digit boxes; what to do with the digits is the dialog's business. */
export function CodeBoxes({ boxes, disabled, invalid, refs, onEnter, onKeyDown }: CodeBoxesProps) {
  const onPaste = (event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    // A pasted code always starts at the first box, wherever it was pasted.
    onEnter(0, event.clipboardData.getData("text"));
  };
  return (
    <div role="group" aria-label={bilingual_text("验证码", "Verification code")} className="flex justify-between gap-2">
      {boxes.map((digit, index) => (
        <input
          key={index}
          ref={(element) => {
            refs.current[index] = element;
          }}
          value={digit}
          disabled={disabled}
          inputMode="numeric"
          autoComplete={index === 0 ? "one-time-code" : "off"}
          aria-label={bilingual_text("验证码第 " + (index + 1) + " 位", "Code digit " + (index + 1))}
          onChange={(event) => onEnter(index, event.target.value)}
          onPaste={onPaste}
          onKeyDown={(event) => onKeyDown(index, event)}
          onFocus={(event) => event.target.select()}
          className={
            "h-12 w-10 rounded-lg border bg-fg/5 text-center font-mono text-xl text-neutral-50 " +
            "focus:border-accent disabled:opacity-50 " +
            (invalid ? "border-red-400" : "border-fg/15")
          }
        />
      ))}
    </div>
  );
}
