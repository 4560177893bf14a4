import { Pencil, Trash2 } from "lucide-react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import type { KnowledgeItem } from "..";
import { sourceTag } from "./names";

export interface EntryCardProps {
  entry: KnowledgeItem;
  onEdit: () => void;
  onDelete: () => void;
}

/** One entry as a card: question, where it came from, a four-line answer preview and keywords. */
export function EntryCard({ entry, onEdit, onDelete }: EntryCardProps) {
  useUiLanguage();
  return (
    <li data-testid="entry-card" className="rounded-xl border border-fg/10 bg-fg/[0.03] p-3">
      <div className="flex items-start gap-2">
        <p data-testid="entry-question" className="min-w-0 flex-1 text-sm font-medium break-words text-neutral-100">
          {entry.question || "—"}
        </p>
        <span className="shrink-0 rounded-md bg-fg/10 px-1.5 py-0.5 text-[11px] text-neutral-400">{sourceTag(entry.source)}</span>
        <button
          type="button"
          onClick={onEdit}
          className="inline-flex shrink-0 items-center gap-1 rounded-md px-1.5 py-0.5 text-xs text-neutral-400 hover:bg-fg/5 hover:text-neutral-100"
        >
          <Pencil aria-hidden className="size-3" />
          {bilingual_text("编辑", "Edit")}
        </button>
        <button
          type="button"
          onClick={onDelete}
          className="inline-flex shrink-0 items-center gap-1 rounded-md px-1.5 py-0.5 text-xs text-neutral-400 hover:bg-red-500/10 hover:text-red-400"
        >
          <Trash2 aria-hidden className="size-3" />
          {bilingual_text("删除", "Delete")}
        </button>
      </div>
      {entry.answer && <p className="mt-1.5 line-clamp-4 text-xs whitespace-pre-wrap break-words text-neutral-400">{entry.answer}</p>}
      {entry.tags && <p className="mt-1.5 text-[11px] text-neutral-500"># {entry.tags}</p>}
    </li>
  );
}
