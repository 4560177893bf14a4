// The red toast near the bottom edge for input errors, and the state that clears it.
import { X } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { bilingual_text } from "../base/i18n";

export const ERROR_TOAST_MS = 5000;

/** The toast's text; each new error restarts the wait before it clears. */
export function useTimedError(): [string | null, (error: string | null) => void] {
  const [error, setErrorState] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const setError = useCallback((next: string | null) => {
    clearTimeout(timer.current);
    setErrorState(next);
    if (next !== null) timer.current = setTimeout(() => setErrorState(null), ERROR_TOAST_MS);
  }, []);
  useEffect(() => () => clearTimeout(timer.current), []);
  return [error, setError];
}

export function ErrorToast({ error, onClose }: { error: string | null; onClose(): void }) {
  if (error === null) return null;
  return (
    <div
      role="alert"
      data-testid="error-toast"
      className="enter-rise fixed bottom-3 left-3 right-3 z-50 mx-auto flex max-w-md items-start gap-2 rounded-lg border border-red-500/60 bg-red-950/90 px-3 py-2 text-sm text-red-100"
    >
      <span className="min-w-0 flex-1">{error}</span>
      <button
        type="button"
        aria-label={bilingual_text("关闭错误提示", "Dismiss error")}
        title={bilingual_text("关闭错误提示", "Dismiss error")}
        onClick={onClose}
      >
        <X size={14} />
      </button>
    </div>
  );
}
