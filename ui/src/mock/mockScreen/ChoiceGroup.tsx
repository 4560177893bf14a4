export interface Choice<T> {
  value: T;
  label: string;
}

export interface ChoiceGroupProps<T> {
  label: string;
  value: T;
  choices: Choice<T>[];
  onChange: (value: T) => void;
}

/** One row of mutually exclusive options, announced as a radio group. */
export function ChoiceGroup<T extends string | number>({ label, value, choices, onChange }: ChoiceGroupProps<T>) {
  return (
    <div className="flex items-center justify-between gap-3">
      <span className="text-xs text-neutral-400">{label}</span>
      <div role="radiogroup" aria-label={label} className="flex gap-1 rounded-lg bg-fg/5 p-0.5">
        {choices.map((choice) => {
          const selected = choice.value === value;
          return (
            <button
              key={String(choice.value)}
              type="button"
              role="radio"
              aria-checked={selected}
              onClick={() => onChange(choice.value)}
              className={`rounded-md px-2.5 py-1 text-xs transition-colors ${
                selected ? "bg-fg/15 text-neutral-50" : "text-neutral-400 hover:text-neutral-200"
              }`}
            >
              {choice.label}
            </button>
          );
        })}
      </div>
    </div>
  );
}
