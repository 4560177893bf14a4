import type { ReactNode } from "react";

export interface IconButtonProps {
  label: string;
  tooltip?: string;
  onClick(): void;
  disabled?: boolean;
  /** A toggle's pressed state. */
  pressed?: boolean;
  /** The pop-out this button opens is open. */
  expanded?: boolean;
  /** Colour classes in place of the default grey. */
  tone?: string;
  testId?: string;
  children: ReactNode;
}

/** A small square tool button of the control bar; the label is for assistive technology. */
export function IconButton({ label, tooltip, onClick, disabled, pressed, expanded, tone, testId, children }: IconButtonProps) {
  return (
    <button
      type="button"
      aria-label={label}
      title={tooltip ?? label}
      aria-pressed={pressed}
      aria-expanded={expanded}
      disabled={disabled}
      onClick={onClick}
      data-testid={testId}
      className={`flex size-7 shrink-0 items-center justify-center rounded-md transition-colors hover:bg-fg/10 disabled:cursor-not-allowed disabled:opacity-40 ${
        expanded ? "bg-fg/10" : ""
      } ${tone ?? "text-neutral-300"}`}
    >
      {children}
    </button>
  );
}
