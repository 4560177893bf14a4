import type { ReactNode } from "react";

const RUNS = /(\*\*[^*]+\*\*|`[^`]+`)/g;

/** Removes the last "**" when the count is odd: a bold run still streaming is shown unmarked. */
function closeBold(text: string): string {
  const count = text.split("**").length - 1;
  if (count % 2 === 0) return text;
  const at = text.lastIndexOf("**");
  return text.slice(0, at) + text.slice(at + 2);
}

/** Inline bold and code runs of an answer line; with highlight, bold runs become keyword chips. */
export function renderInline(text: string, highlight = false): ReactNode[] {
  return closeBold(text)
    .split(RUNS)
    .filter((part) => part !== "")
    .map((part, i) => {
      if (part.startsWith("**") && part.endsWith("**") && part.length > 4) {
        const inner = part.slice(2, -2);
        return highlight ? (
          <strong key={i} data-kind="keyword" className="rounded bg-emerald-400/10 px-1 font-semibold text-emerald-300">
            {inner}
          </strong>
        ) : (
          <strong key={i} className="font-semibold">
            {inner}
          </strong>
        );
      }
      if (part.startsWith("`") && part.endsWith("`") && part.length > 2) {
        return (
          <code key={i} className="rounded bg-inset-soft px-1 font-mono">
            {part.slice(1, -1)}
          </code>
        );
      }
      return part;
    });
}
