export interface ToggleSwitchProps {
  checked: boolean;
  label: string;
  disabled?: boolean;
  title?: string;
  onClick: () => void;
}

/** The page's on/off switch: a 36 x 20 px pill whose 14 px knob slides right when on. */
export function ToggleSwitch({ checked, label, disabled = false, title, onClick }: ToggleSwitchProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      aria-label={label}
      title={title}
      disabled={disabled}
      onClick={onClick}
      className={`relative inline-flex h-5 w-9 shrink-0 items-center rounded-full transition-colors disabled:opacity-50 ${
        checked ? "bg-emerald-500" : "bg-neutral-600"
      }`}
    >
      <span
        aria-hidden
        className={`absolute top-[3px] left-[3px] size-3.5 rounded-full bg-white shadow transition-transform ${checked ? "translate-x-4" : "translate-x-0"}`}
      />
    </button>
  );
}
