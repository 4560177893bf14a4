import { Check, Copy } from "lucide-react";
import { useRef, type ReactNode } from "react";
import { bilingual_text } from "../../base/i18n";
import { useCopiedFlag } from "./useCopiedFlag";

/** A code block with a copy button in its top right corner. */
export function CodeBlock({ children }: { children?: ReactNode }) {
  const preRef = useRef<HTMLPreElement>(null);
  const [copied, markCopied] = useCopiedFlag();

  const copy = async () => {
    const text = (preRef.current?.textContent ?? "").replace(/\s+$/, "");
    try {
      await navigator.clipboard.writeText(text);
      markCopied();
    } catch {
      // A refused clipboard leaves the button as it was.
    }
  };

  const label = bilingual_text("复制代码", "Copy code");
  return (
    <div className="group relative" data-testid="code-block">
      <pre ref={preRef} className="hud-scroll overflow-x-auto rounded-sm bg-inset px-3 py-2 font-mono text-[85%]">
        {children}
      </pre>
      <button
        type="button"
        aria-label={label}
        title={label}
        data-copied={String(copied)}
        onClick={() => void copy()}
        className="absolute top-1.5 right-1.5 rounded-sm bg-fg/10 p-1 text-neutral-300 transition hover:bg-fg/20 hover:text-neutral-100"
      >
        {copied ? <Check size={14} aria-hidden /> : <Copy size={14} aria-hidden />}
      </button>
    </div>
  );
}
