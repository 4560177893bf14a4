import { useEffect } from "react";
import { Plus, X } from "lucide-react";
import { Dialog, DialogHeader } from "../../base/lib";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { KNOWLEDGE_LIMITS, createLibrary, loadKnowledge, useKnowledge } from "..";
import { LibraryView } from "./LibraryView";
import { libraryDisplayName } from "./names";
import { shownLibrary, useEditorState } from "./useEditorState";

export interface KnowledgeLibraryEditorProps {
  show: boolean;
  onClose: () => void;
  /** The library to show first; the settings panel passes none. */
  initialBaseId?: string;
}

/**
 * The dialog for keeping answer libraries. Every edit goes to the knowledge store at once, so
 * there is nothing to save. Keep it mounted while hidden: its selection, search and notice
 * survive closing. Escape deliberately does not close it, so a half-typed answer is not lost.
 */
export function KnowledgeLibraryEditor({ show, onClose, initialBaseId }: KnowledgeLibraryEditorProps) {
  useUiLanguage();
  const { libraries } = useKnowledge();
  const { state, update, select } = useEditorState(initialBaseId);

  useEffect(() => {
    void loadKnowledge();
  }, []);

  if (!show) return null;

  const library = shownLibrary(libraries, state.selectedId);
  const atLimit = libraries.length >= KNOWLEDGE_LIMITS.libraries;
  const closeLabel = bilingual_text("关闭问答库", "Close libraries");

  const newLibrary = () => {
    const created = createLibrary(bilingual_text("问答库 ", "Library ") + (libraries.length + 1));
    if (created) select(created.id);
  };

  return (
    <Dialog
      open
      onClose={onClose}
      onEscape={null}
      layer={60}
      backdropTestId="library-backdrop"
      className="flex max-h-[90vh] w-full max-w-[46rem] flex-col"
    >
      <DialogHeader
        title={bilingual_text("问答库", "Answer libraries")}
        className="flex items-center justify-between px-5 pt-4 pb-3"
        titleClassName="text-base font-semibold text-neutral-50"
        close={{
          label: closeLabel,
          title: closeLabel,
          className: "rounded-md p-1 text-neutral-400 hover:bg-fg/5 hover:text-neutral-100",
          children: <X aria-hidden className="size-4" />,
        }}
      />

      <div className="hud-scroll min-h-0 flex-1 space-y-4 overflow-y-auto px-5 pb-5">
        <p className="text-xs leading-relaxed text-neutral-500">
          {bilingual_text(
            "每个问答库放一类问题和你准备好的回答（如「嵌入式固件」「后端」「行为面试」）。在设置 → 求职档案里给每个档案打开要用的问答库：面试时 AI 会找出和问题最相关的几条，有准备好的回答就照着说；模拟面试也会从库里抽题。只保存在本机。",
            'Each library holds one kind of question with your prepared answers (e.g. "Embedded firmware", "Backend", "Behavioral"). In Settings → Job profile, switch on the libraries each profile should use: during an interview the AI finds the most relevant Q&As and follows your prepared answer when there is one; mock interviews draw questions from them too. Stored on this device only.',
          )}
        </p>

        <div className="flex flex-wrap gap-2">
          {libraries.map((l) => (
            <button
              key={l.id}
              type="button"
              data-testid="library-chip"
              aria-pressed={l === library}
              onClick={() => select(l.id)}
              className={`inline-flex max-w-full items-center gap-1.5 rounded-full border px-3 py-1 text-xs ${
                l === library
                  ? "border-accent/60 bg-accent/15 text-neutral-50"
                  : "border-fg/10 text-neutral-400 hover:bg-fg/5 hover:text-neutral-100"
              }`}
            >
              <span className="truncate">{libraryDisplayName(l.name)}</span>
              <span className="tabular-nums text-neutral-500">{l.entries.length}</span>
            </button>
          ))}
          <button
            type="button"
            data-testid="new-library"
            disabled={atLimit}
            onClick={newLibrary}
            className="inline-flex items-center gap-1 rounded-full border border-dashed border-fg/20 px-3 py-1 text-xs text-neutral-400 hover:bg-fg/5 hover:text-neutral-100 disabled:opacity-40 disabled:hover:bg-transparent"
          >
            <Plus aria-hidden className="size-3" />
            {bilingual_text("新建问答库", "New library")}
          </button>
        </div>

        {library ? (
          <LibraryView key={library.id} library={library} state={state} update={update} />
        ) : (
          <p data-testid="no-libraries" className="py-6 text-center text-sm text-neutral-500">
            {bilingual_text(
              "还没有问答库。点「新建问答库」开始，比如「嵌入式固件」。",
              'No libraries yet. Click "New library" to start, e.g. "Embedded firmware".',
            )}
          </p>
        )}
      </div>
    </Dialog>
  );
}
