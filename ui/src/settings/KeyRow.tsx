import { bilingual_text } from "../base/i18n";
import type { KeyProvider } from "../services/providers";
import { shortLabel } from "./keys";
import type { TestResult } from "./types";

export interface KeyRowProps {
  row: KeyProvider;
  uses: string[];
  held: boolean;
  typed: string;
  deleted: boolean;
  result?: TestResult;
  onType: (value: string) => void;
  onTest: () => void;
  onDelete: () => void;
  onOpenKeyPage: () => void;
}

const SMALL_BUTTON = "shrink-0 rounded-md border border-fg/15 px-2 py-1 text-xs hover:bg-fg/5 disabled:opacity-50";

export function KeyRow({ row, uses, held, typed, deleted, result, onType, onTest, onDelete, onOpenKeyPage }: KeyRowProps) {
  const short = shortLabel(bilingual_text(row.label.zh, row.label.en));
  const heldNow = held && !deleted;
  const status = deleted
    ? { text: bilingual_text("保存后删除", "Deleted on save"), cls: "text-red-400" }
    : held
      ? { text: bilingual_text("已保存", "Saved"), cls: "text-emerald-400" }
      : typed.trim()
        ? { text: bilingual_text("未保存", "Not saved yet"), cls: "text-amber-400" }
        : { text: bilingual_text("未填写", "Not set"), cls: "text-neutral-400" };
  return (
    <div data-testid={`key-${row.id}`} className="space-y-1 py-2">
      <div className="flex items-center gap-2 text-sm">
        <span className="font-medium">{short}</span>
        {uses.length > 0 && (
          <span className="rounded bg-violet-500/20 px-1.5 text-xs">
            {bilingual_text("正在用于" + uses.join("、"), "In use for " + uses.join(" and "))}
          </span>
        )}
        <span data-testid="key-status" className={`ml-auto text-xs ${status.cls}`}>
          {status.text}
        </span>
      </div>
      {row.purpose && (
        <div className="text-xs text-neutral-400">
          {bilingual_text("可用于：", "Works for: ") + bilingual_text(row.purpose.zh, row.purpose.en)}
        </div>
      )}
      <div className="flex gap-2">
        <input
          type="password"
          autoComplete="off"
          spellCheck={false}
          value={typed}
          placeholder={
            heldNow
              ? bilingual_text("已保存（留空保持不变，粘贴新 Key 可替换）", "Saved (paste a new key to replace)")
              : bilingual_text("粘贴 Key，如 ", "Paste your key, e.g. ") + row.placeholder
          }
          onChange={(e) => onType(e.target.value)}
          // Leaving the field tests a freshly typed key once; a result already shown is kept.
          onBlur={() => {
            if (typed.trim() && !result) onTest();
          }}
          className="min-w-0 flex-1 rounded border border-fg/15 bg-transparent px-2 py-1 text-sm"
        />
        <button type="button" data-testid="key-test" className={SMALL_BUTTON} disabled={result?.state === "testing"} onClick={onTest}>
          {bilingual_text("测试", "Test")}
        </button>
        {held && (
          <button type="button" data-testid="key-delete" className={SMALL_BUTTON} onClick={onDelete}>
            {bilingual_text("删除", "Delete")}
          </button>
        )}
      </div>
      {result && result.state !== "testing" && (
        <div data-testid="key-result" className={`text-xs ${result.state === "ok" ? "text-emerald-400" : "text-red-400"}`}>
          {(result.state === "ok" ? "✓ " : "⚠ ") + result.message}
        </div>
      )}
      {row.keyURL && (
        <button type="button" className="text-xs text-accent-soft underline hover:text-accent-softer" onClick={onOpenKeyPage}>
          {heldNow
            ? bilingual_text("管理 " + short + " Key", "Manage " + short + " keys")
            : bilingual_text("去 " + short + " 申请 Key", "Get a " + short + " key")}
        </button>
      )}
    </div>
  );
}
