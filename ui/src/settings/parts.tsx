import { ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import { bilingual_text } from "../base/i18n";

// Fields shrink before their row's label does; a long option is cut rather than pushing the label away.
export const FIELD = "min-w-0 max-w-[60%] rounded-md border border-fg/15 bg-fg/5 px-2 py-1 text-sm";

// Small text actions in a group's title line.
export const TITLE_ACTION = "text-accent-soft hover:text-accent-softer disabled:text-neutral-500 disabled:opacity-60";

export const bt = (pair: { zh: string; en: string }) => bilingual_text(pair.zh, pair.en);

export function Group({ title, footer, children }: { title?: ReactNode; footer?: ReactNode; children: ReactNode }) {
  return (
    <section className="mb-4">
      {title && <div className="mb-1 flex items-center gap-2 text-xs font-medium text-neutral-400">{title}</div>}
      <div className="rounded-lg border border-fg/10 px-3">{children}</div>
      {footer && <div className="mt-1 text-xs text-neutral-400">{footer}</div>}
    </section>
  );
}

export function Row({ label, detail, children }: { label: string; detail?: ReactNode; children?: ReactNode }) {
  return (
    // The control moves under its label when both do not fit side by side.
    <div className="flex flex-wrap items-center gap-x-3 gap-y-1 py-2 text-sm">
      <div className="min-w-20 flex-1">
        <div>{label}</div>
        {detail && <div className="text-xs text-neutral-400">{detail}</div>}
      </div>
      {children}
    </div>
  );
}

/** A row that opens something else: another section or a dialog. */
export function LinkRow({ label, value, onClick }: { label: string; value?: string; onClick: () => void }) {
  return (
    <button type="button" className="flex w-full items-center gap-2 py-2 text-left text-sm" onClick={onClick}>
      <span className="min-w-0 flex-1">{label}</span>
      {value && <span className="text-neutral-400">{value}</span>}
      <ChevronRight size={14} aria-hidden className="shrink-0 text-neutral-500" />
    </button>
  );
}

export function Choice<T extends string>({
  value,
  options,
  onChange,
  name,
}: {
  value: T | undefined;
  options: { id: T; label: string }[];
  onChange: (id: T) => void;
  name: string;
}) {
  return (
    <div role="radiogroup" aria-label={name} className="flex gap-1">
      {options.map((o) => (
        <button
          key={o.id}
          type="button"
          role="radio"
          aria-checked={value === o.id}
          data-choice={o.id}
          className={`rounded px-2 py-1 text-xs ${value === o.id ? "bg-main text-main-fg" : "border border-fg/15"}`}
          onClick={() => onChange(o.id)}
        >
          {o.label}
        </button>
      ))}
    </div>
  );
}
