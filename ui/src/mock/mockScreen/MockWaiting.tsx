import { bilingual_text, useUiLanguage } from "../../base/i18n";
import type { MockInterview } from "..";

function Spinner() {
  return (
    <span
      aria-hidden="true"
      className="inline-block h-5 w-5 animate-spin rounded-full border-2 border-current border-t-transparent text-neutral-400"
    />
  );
}

/** The two waits of a run: question generation (cancellable) and the final wrap-up. */
export function MockWaiting({ mock }: { mock: MockInterview }) {
  useUiLanguage();
  const preparing = mock.phase === "preparing";
  return (
    <div data-testid="mock-waiting" className="flex h-full flex-col items-center justify-center gap-3 p-6 text-center">
      <Spinner />
      <p className="text-sm text-neutral-300">
        {preparing
          ? bilingual_text("正在根据你的档案出题…", "Preparing questions from your profile…")
          : bilingual_text("正在整理你的回答…", "Wrapping up your answers…")}
      </p>
      {preparing && (
        <button
          type="button"
          onClick={mock.cancel}
          className="rounded-lg px-3 py-1 text-xs text-neutral-400 hover:bg-fg/10 hover:text-neutral-100"
        >
          {bilingual_text("取消", "Cancel")}
        </button>
      )}
    </div>
  );
}
