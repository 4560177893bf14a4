/** The pulsing bar that marks where a streaming answer will continue. */
export function StreamingCaret() {
  return (
    <span
      aria-hidden
      data-testid="streaming-caret"
      className="ml-0.5 inline-block h-[1em] w-[2px] animate-pulse bg-emerald-400 align-[-0.15em]"
    />
  );
}
