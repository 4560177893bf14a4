import { useId, useMemo, useRef, type ReactNode } from "react";
import { ClipboardPaste, Download, FileUp, Plus, Search } from "lucide-react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import {
  KNOWLEDGE_LIMITS,
  addEntries,
  deleteEntry,
  deleteLibrary,
  exportLibraryMarkdown,
  knowledgeSnapshot,
  renameLibrary,
  setReferenceOnly,
  updateEntry,
  type KnowledgeBase,
} from "..";
import { downloadMarkdown } from "../../review/reviewExport";
import { EntryCard } from "./EntryCard";
import { EntryEditor } from "./EntryEditor";
import { importLibraryText } from "./importText";
import { exportFileName } from "./names";
import { PasteBox } from "./PasteBox";
import { matchingEntries } from "./search";
import type { EditorState } from "./useEditorState";

/** The search field appears once a library holds more than this many entries. */
const SEARCH_FROM = 5;

export interface LibraryViewProps {
  library: KnowledgeBase;
  state: EditorState;
  update: (patch: Partial<EditorState>) => void;
}

const toolButton =
  "inline-flex items-center gap-1.5 rounded-lg border border-fg/10 px-2.5 py-1.5 text-xs text-neutral-300 hover:bg-fg/5 hover:text-neutral-100 disabled:opacity-40 disabled:hover:bg-transparent";

/** The shown library: its name and options, the import/export toolbar and the entries. */
export function LibraryView({ library, state, update }: LibraryViewProps) {
  useUiLanguage();
  const ids = { name: useId(), search: useId() };
  const fileInput = useRef<HTMLInputElement>(null);
  const { editing, search, paste, notice, deleteArmed } = state;
  const entries = useMemo(() => matchingEntries(library.entries, search), [library.entries, search]);
  const count = library.entries.length;
  const full = count >= KNOWLEDGE_LIMITS.entries;

  const importText = (text: string) => {
    // Read afresh: a file is read asynchronously, and the library may have been renamed or deleted meanwhile.
    const current = knowledgeSnapshot().find((l) => l.id === library.id);
    if (!current) return;
    const outcome = importLibraryText(current, text);
    update(outcome.imported ? { notice: outcome.notice, paste: null } : { notice: outcome.notice });
  };

  const importFile = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    // Reset first, so choosing the same file again still fires a change.
    input.value = "";
    if (file) importText(await file.text());
  };

  const saveNew = (question: string, answer: string, tags: string) => {
    addEntries(library.id, [{ question, answer, tags, source: "manual" }]);
    update({ editing: { kind: "none" } });
  };

  const pressDelete = () => {
    if (!deleteArmed) {
      update({ deleteArmed: true });
      return;
    }
    deleteLibrary(library.id);
    update({ deleteArmed: false, selectedId: undefined });
  };

  const searching = search.trim() !== "";
  let list: ReactNode;
  if (count === 0) {
    list = editing.kind !== "new" && paste === null && (
      <p data-testid="library-empty" className="py-6 text-center text-sm text-neutral-500">
        {bilingual_text(
          "这个问答库还是空的。可以手动添加、批量粘贴，或在复盘里点「存入问答库」把好的回答攒下来。",
          'No entries yet. Add them by hand, paste many at once, or click "Save to library" in an interview review to keep good answers.',
        )}
      </p>
    );
  } else if (searching && entries.length === 0) {
    list = (
      <p data-testid="no-matches" className="py-4 text-center text-sm text-neutral-500">
        {bilingual_text("没有匹配的问答", "No matches")}
      </p>
    );
  } else {
    list = (
      <ul className="space-y-2">
        {entries.map((entry) =>
          editing.kind === "entry" && editing.id === entry.id ? (
            <li key={entry.id}>
              <EntryEditor
                entry={entry}
                onSave={(question, answer, tags) => {
                  updateEntry(library.id, { ...entry, question, answer, tags });
                  update({ editing: { kind: "none" } });
                }}
                onCancel={() => update({ editing: { kind: "none" } })}
              />
            </li>
          ) : (
            <EntryCard
              key={entry.id}
              entry={entry}
              onEdit={() => update({ editing: { kind: "entry", id: entry.id } })}
              onDelete={() => deleteEntry(library.id, entry.id)}
            />
          ),
        )}
      </ul>
    );
  }

  return (
    <section className="space-y-3">
      <div className="flex items-center gap-2">
        <label htmlFor={ids.name} className="sr-only">
          {bilingual_text("问答库名称", "Library name")}
        </label>
        <input
          id={ids.name}
          value={library.name}
          maxLength={KNOWLEDGE_LIMITS.name}
          onChange={(event) => renameLibrary(library.id, event.target.value)}
          placeholder={bilingual_text("问答库名称，如「嵌入式固件」", 'Track name, e.g. "Embedded firmware"')}
          className="min-w-0 flex-1 rounded-lg border border-fg/10 bg-inset px-3 py-1.5 text-sm text-neutral-100 placeholder:text-neutral-500 focus:border-accent/60"
        />
        <button
          type="button"
          data-testid="delete-library"
          onClick={pressDelete}
          onBlur={() => deleteArmed && update({ deleteArmed: false })}
          className={`shrink-0 rounded-lg px-2.5 py-1.5 text-xs ${
            deleteArmed ? "bg-red-500/15 font-medium text-red-400" : "text-neutral-400 hover:bg-fg/5 hover:text-red-400"
          }`}
        >
          {deleteArmed
            ? bilingual_text("删除 " + count + " 条？", "Delete " + count + "?")
            : bilingual_text("删除问答库", "Delete library")}
        </button>
      </div>

      <label className="flex items-start gap-2 text-xs text-neutral-400">
        <input
          type="checkbox"
          checked={library.referenceOnly === true}
          onChange={(event) => setReferenceOnly(library.id, event.target.checked)}
          className="mt-0.5 accent-[var(--color-accent)]"
        />
        <span>
          <span className="font-medium text-neutral-200">{bilingual_text("只作参考", "Reference only")}</span>
          {bilingual_text(
            "：不照这个库的回答原文说，只借鉴开口方式和结构，内容由 AI 结合你的资料来写。适合通用话术库。",
            ": answers here are never read out as written; the AI borrows their opening and structure and fills in your own experience. Good for general phrase libraries.",
          )}
        </span>
      </label>

      <div className="flex flex-wrap gap-2">
        <button type="button" disabled={full} onClick={() => update({ editing: { kind: "new" }, notice: "" })} className={toolButton}>
          <Plus aria-hidden className="size-3.5" />
          {bilingual_text("添加问答", "Add Q&A")}
        </button>
        <button
          type="button"
          aria-pressed={paste !== null}
          onClick={() => update({ paste: paste === null ? "" : null, notice: "" })}
          className={toolButton}
        >
          <ClipboardPaste aria-hidden className="size-3.5" />
          {bilingual_text("批量粘贴", "Paste many")}
        </button>
        <button type="button" onClick={() => fileInput.current?.click()} className={toolButton}>
          <FileUp aria-hidden className="size-3.5" />
          {bilingual_text("导入 Markdown", "Import Markdown")}
        </button>
        <input
          ref={fileInput}
          type="file"
          accept=".md,.markdown,.txt"
          aria-label={bilingual_text("选择问答库文件", "Choose library file")}
          onChange={(event) => void importFile(event.currentTarget)}
          className="hidden"
        />
        <button
          type="button"
          disabled={count === 0}
          onClick={() => downloadMarkdown(exportLibraryMarkdown(library), exportFileName(library.name))}
          className={toolButton}
        >
          <Download aria-hidden className="size-3.5" />
          {bilingual_text("导出", "Export")}
        </button>
      </div>

      {notice && (
        <p data-testid="library-notice" className="text-xs text-emerald-400">
          {notice}
        </p>
      )}

      {paste !== null && (
        <PasteBox
          text={paste}
          onChange={(text) => update({ paste: text })}
          onCancel={() => update({ paste: null })}
          onSubmit={() => importText(paste)}
        />
      )}

      {editing.kind === "new" && <EntryEditor onSave={saveNew} onCancel={() => update({ editing: { kind: "none" } })} />}

      {count > SEARCH_FROM && (
        <div className="relative">
          <Search aria-hidden className="pointer-events-none absolute top-1/2 left-2.5 size-3.5 -translate-y-1/2 text-neutral-500" />
          <label htmlFor={ids.search} className="sr-only">
            {bilingual_text("搜索问答", "Search Q&As")}
          </label>
          <input
            id={ids.search}
            type="search"
            value={search}
            onChange={(event) => update({ search: event.target.value })}
            placeholder={bilingual_text("搜索问题、回答、关键词", "Search questions, answers, keywords")}
            className="w-full rounded-lg border border-fg/10 bg-inset py-1.5 pr-3 pl-8 text-sm text-neutral-100 placeholder:text-neutral-500 focus:border-accent/60"
          />
        </div>
      )}

      {list}
    </section>
  );
}
