import { Check } from "lucide-react";
import { useEffect, useState } from "react";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import {
  addEntries,
  createLibrary,
  KNOWLEDGE_LIMITS,
  knowledgeLoaded,
  loadKnowledge,
  useKnowledge,
  type KnowledgeBase,
  type KnowledgeSource,
} from "../../knowledge";
import { readLocal, writeLocal } from "../../base/lib";

export const LAST_LIBRARY_KEY = "zorv_last_knowledge_base";

function libraryName(library: KnowledgeBase): string {
  return library.name.trim() === "" ? bilingual_text("未命名问答库", "Untitled library") : library.name;
}

function preselected(libraries: readonly KnowledgeBase[]): string {
  const last = readLocal(LAST_LIBRARY_KEY);
  if (last !== null && libraries.some((l) => l.id === last)) return last;
  return libraries[0]?.id ?? "";
}

export interface SaveToLibraryProps {
  question: string;
  answer: string;
  source: KnowledgeSource;
}

export function SaveToLibraryControl({ question, answer, source }: SaveToLibraryProps) {
  useUiLanguage();
  const { libraries } = useKnowledge();
  const [phase, setPhase] = useState<"closed" | "open" | "saved">("closed");
  const [libraryId, setLibraryId] = useState("");
  const [newName, setNewName] = useState("");
  const [q, setQ] = useState(question);
  const [a, setA] = useState(answer);

  useEffect(() => {
    if (!knowledgeLoaded()) void loadKnowledge();
  }, []);

  const open = () => {
    setLibraryId(preselected(libraries));
    setNewName("");
    setQ(question);
    setA(answer);
    setPhase("open");
  };

  const save = () => {
    // A library deleted while the form was open counts as no choice.
    let target = libraries.some((l) => l.id === libraryId) ? libraryId : "";
    if (target === "") {
      const created = createLibrary(newName.trim() || bilingual_text("未命名问答库", "Untitled library"));
      if (!created) return;
      target = created.id;
    }
    if (addEntries(target, [{ question: q, answer: a, source }]) === 0) return;
    writeLocal(LAST_LIBRARY_KEY, target);
    setPhase("saved");
  };

  if (phase === "saved") {
    return (
      <span data-testid="library-saved" className="inline-flex items-center gap-1 text-xs text-emerald-400">
        <Check size={12} /> {bilingual_text("已存入问答库", "Saved to library")}
      </span>
    );
  }
  if (phase === "closed") {
    return (
      <button type="button" data-testid="library-open" className="text-xs text-neutral-500 hover:underline" onClick={open}>
        {bilingual_text("存入问答库", "Save to library")}
      </button>
    );
  }
  const blank = q.trim() === "" && a.trim() === "";
  const hasLibraries = libraries.length > 0;
  return (
    <div data-testid="library-form" className="mt-2 space-y-2 rounded border border-gray-500/30 p-2 text-xs">
      <label className="block">
        <span className="block text-neutral-500">{bilingual_text("问答库", "Library")}</span>
        {hasLibraries ? (
          <select
            data-testid="library-select"
            aria-label={bilingual_text("存入哪个问答库", "Save to which library")}
            value={libraryId}
            onChange={(e) => setLibraryId(e.target.value)}
          >
            {libraries.map((l) => (
              <option key={l.id} value={l.id}>
                {libraryName(l)}
              </option>
            ))}
          </select>
        ) : (
          <input
            data-testid="library-name"
            aria-label={bilingual_text("新问答库名称", "New library name")}
            maxLength={KNOWLEDGE_LIMITS.name}
            placeholder={bilingual_text("新建问答库，如「嵌入式固件」", 'New library, e.g. "Embedded firmware"')}
            value={newName}
            onChange={(e) => setNewName(e.target.value)}
          />
        )}
      </label>
      <label className="block">
        <span className="block text-neutral-500">{bilingual_text("问题", "Question")}</span>
        <input
          data-testid="library-question"
          className="w-full"
          maxLength={KNOWLEDGE_LIMITS.question}
          value={q}
          onChange={(e) => setQ(e.target.value)}
        />
      </label>
      <label className="block">
        <span className="block text-neutral-500">{bilingual_text("回答", "Answer")}</span>
        <textarea
          data-testid="library-answer"
          className="w-full"
          rows={4}
          maxLength={KNOWLEDGE_LIMITS.answer}
          value={a}
          onChange={(e) => setA(e.target.value)}
        />
      </label>
      <div className="flex justify-end gap-2">
        <button type="button" onClick={() => setPhase("closed")}>
          {bilingual_text("取消", "Cancel")}
        </button>
        <button type="button" data-testid="library-save" disabled={blank} onClick={save}>
          {bilingual_text("保存", "Save")}
        </button>
      </div>
    </div>
  );
}
