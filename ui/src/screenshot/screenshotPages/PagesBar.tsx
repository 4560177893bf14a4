import { Camera, Loader2, X } from "lucide-react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { MAX_PAGES } from "..";
import { HOTKEYS } from "../../services/shortcuts";
import type { ScreenshotPage } from "./pageStore";

export interface PagesBarProps {
  pages: readonly ScreenshotPage[];
  /** Pages of the last screenshot answer that can be extended; 0 hides the redo strip. */
  lastCount: number;
  capturing: boolean;
  onAddPage: () => void;
  onRemovePage: (id: string) => void;
  onClear: () => void;
  onSolve: () => void;
  onExtendLast: () => void;
}

function Spinner() {
  return <Loader2 size={12} aria-hidden className="animate-spin" data-testid="pages-spinner" />;
}

/** The pages of a multi-page problem, or the offer to add a page to the last one. */
export function PagesBar(props: PagesBarProps) {
  useUiLanguage();
  const { pages, lastCount, capturing } = props;

  if (pages.length === 0) {
    if (lastCount <= 0) return null;
    return (
      <div data-testid="pages-extend" className="flex items-center justify-between gap-2 px-3 py-1.5 text-xs text-neutral-300">
        <span>{bilingual_text("题目还有下一页？", "Is there another page?")}</span>
        <button
          type="button"
          data-testid="pages-extend-button"
          disabled={capturing || lastCount >= MAX_PAGES}
          onClick={props.onExtendLast}
          title={bilingual_text(
            `翻到下一页后点这里（${HOTKEYS.extendLast}）：连同前面 ${lastCount} 页一起重新作答`,
            `Go to the next page, then click here (${HOTKEYS.extendLast}): answers again using the earlier pages (${lastCount}) too`,
          )}
          className="flex items-center gap-1 rounded-lg bg-fg/10 px-2 py-1 text-neutral-100 hover:bg-fg/15 disabled:opacity-40"
        >
          {capturing ? <Spinner /> : <Camera size={12} aria-hidden />}
          {bilingual_text("补一页重答", "Add page and redo")}
        </button>
      </div>
    );
  }

  const full = pages.length >= MAX_PAGES;
  const label = bilingual_text("多页题目", "Multi-page problem");
  return (
    <section aria-label={label} data-testid="pages-bar" className="flex flex-col gap-2 px-3 py-2 text-xs text-neutral-300">
      <div className="flex items-center justify-between">
        <span data-testid="pages-heading">
          {bilingual_text(`题目已截 ${pages.length} 页`, `Pages captured: ${pages.length}`)}
          {full ? bilingual_text("（已到上限）", "(limit reached)") : bilingual_text(`（最多 ${MAX_PAGES} 页）`, `(up to ${MAX_PAGES})`)}
        </span>
        <button type="button" data-testid="pages-clear" onClick={props.onClear} className="text-neutral-400 hover:text-neutral-100">
          {bilingual_text("清空", "Clear")}
        </button>
      </div>
      <div className="hud-scroll flex gap-2 overflow-x-auto">
        {pages.map((page, index) => {
          const n = index + 1;
          return (
            <div
              key={page.id}
              data-testid="pages-thumb"
              className="relative h-16 w-24 shrink-0 overflow-hidden rounded-md border border-fg/10"
            >
              <img src={page.image} alt={bilingual_text(`第 ${n} 页`, `Page ${n}`)} className="h-full w-full object-cover object-top" />
              <span className="absolute left-1 top-1 rounded bg-black/60 px-1 text-[10px] text-white">{n}</span>
              <button
                type="button"
                aria-label={bilingual_text(`删除第 ${n} 页`, `Remove page ${n}`)}
                onClick={() => props.onRemovePage(page.id)}
                className="absolute right-1 top-1 rounded bg-black/60 p-0.5 text-white hover:bg-red-500"
              >
                <X size={10} aria-hidden />
              </button>
            </div>
          );
        })}
      </div>
      <div className="flex gap-2">
        <button
          type="button"
          data-testid="pages-add"
          disabled={capturing || full}
          onClick={props.onAddPage}
          title={bilingual_text(
            `滚动到下一页后再截（${HOTKEYS.addPage}）。相邻两页有些重复没关系`,
            `Scroll to the next part, then capture (${HOTKEYS.addPage}). Some overlap is fine`,
          )}
          className="flex items-center gap-1 rounded-lg bg-fg/10 px-2 py-1 text-neutral-100 hover:bg-fg/15 disabled:opacity-40"
        >
          {capturing ? <Spinner /> : <Camera size={12} aria-hidden />}
          {bilingual_text("再截一页", "Add page")}
        </button>
        <button
          type="button"
          data-testid="pages-solve"
          disabled={capturing}
          onClick={props.onSolve}
          title={HOTKEYS.solvePages}
          className="bg-main rounded-lg bg-main px-2 py-1 text-main-fg hover:bg-main-hover disabled:opacity-40"
        >
          {bilingual_text(`开始解答（${pages.length} 页）`, `Solve (${pages.length})`)}
        </button>
      </div>
      <div data-testid="pages-hint" className="text-neutral-500">
        {`${HOTKEYS.addPage} ${bilingual_text("加页", "add")} · ${HOTKEYS.solvePages} ${bilingual_text("解答", "solve")}`}
      </div>
    </section>
  );
}

/** The redo count the root passes: the last screenshot's pages while its question is the latest and idle. */
export function pagesBarLastCount(
  lastImages: readonly string[],
  isLoading: boolean,
  messages: readonly { role: string; content: string }[],
): number {
  if (isLoading) return 0;
  const lastUser = [...messages].reverse().find((message) => message.role === "user");
  return lastUser?.content.startsWith("📷") ? lastImages.length : 0;
}
