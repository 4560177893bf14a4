/** A level bar; `percent` is `meterPercent` of the level, whole numbers only. */
export function LevelMeter({ percent, label }: { percent: number; label: string }) {
  return (
    <div
      role="meter"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={percent}
      className="h-1.5 w-full overflow-hidden rounded-full bg-fg/10"
    >
      <div className="h-full rounded-full bg-emerald-400 transition-[width] duration-100" style={{ width: `${percent}%` }} />
    </div>
  );
}
