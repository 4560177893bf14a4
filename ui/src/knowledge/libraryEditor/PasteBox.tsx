import { useId } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";

export interface PasteBoxProps {
  text: string;
  onChange: (text: string) => void;
  onCancel: () => void;
  onSubmit: () => void;
}

// Shows the accepted format by example: two entries, one with Markdown, a bullet and keywords.
const FORMAT_EXAMPLE = [
  "Q: Tell me about the hardest bug you fixed.",
  "A: **A race in the SPI driver corrupted one frame in ten thousand.**",
  "- Caught it with a logic analyser, fixed it with a DMA double buffer.",
  "Tags: debugging, SPI, race condition",
  "---",
  "Q: Why are you leaving your current job?",
  "A: I want to own a product end to end.",
].join("\n");

/** A box for pasting many entries at once in the "Q: / A:" format. */
export function PasteBox({ text, onChange, onCancel, onSubmit }: PasteBoxProps) {
  useUiLanguage();
  const id = useId();
  return (
    <div data-testid="paste-box" className="space-y-2">
      <label htmlFor={id} className="sr-only">
        {bilingual_text("批量粘贴的内容", "Pasted entries")}
      </label>
      <textarea
        id={id}
        rows={8}
        value={text}
        onChange={(event) => onChange(event.target.value)}
        placeholder={FORMAT_EXAMPLE}
        className="hud-scroll w-full resize-y rounded-lg border border-fg/10 bg-inset p-3 font-mono text-xs text-neutral-100 placeholder:text-neutral-500 focus:border-accent/60"
      />
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-lg px-3 py-1.5 text-sm text-neutral-400 hover:bg-fg/5 hover:text-neutral-100"
        >
          {bilingual_text("取消", "Cancel")}
        </button>
        <button
          type="button"
          data-testid="paste-submit"
          disabled={text.trim() === ""}
          onClick={onSubmit}
          className="bg-main rounded-lg px-4 py-1.5 text-sm font-medium text-main-fg disabled:opacity-40"
        >
          {bilingual_text("加入问答库", "Add to library")}
        </button>
      </div>
    </div>
  );
}
