import { bilingual_text, countLabel } from "../../base/i18n";
import { KNOWLEDGE_LIMITS, addEntries, parseLibraryText, renameLibrary, type KnowledgeBase } from "..";

export interface ImportOutcome {
  /** False when the text held no entry; nothing was changed then. */
  imported: boolean;
  notice: string;
}

/**
 * Adds the entries of pasted or loaded text to a library and says what happened. A heading
 * name in the text names the library only when it has no name yet.
 */
export function importLibraryText(library: KnowledgeBase, text: string): ImportOutcome {
  const parsed = parseLibraryText(text);
  if (parsed.entries.length === 0) {
    return {
      imported: false,
      notice: bilingual_text(
        "没有识别到问答。格式：每条以「Q:」开头写问题，「A:」开头写回答，两条之间可用 --- 分隔。",
        'No entries found. Start each with "Q:" for the question and "A:" for the answer; separate entries with ---.',
      ),
    };
  }
  const added = addEntries(library.id, parsed.entries);
  if (parsed.name && library.name.trim() === "") renameLibrary(library.id, parsed.name);
  const max = KNOWLEDGE_LIMITS.entries;
  const notice =
    added < parsed.entries.length
      ? bilingual_text(
          "已加入 " + added + " 条；一个问答库最多 " + max + " 条，其余未加入。",
          "Added " + added + "; a track holds at most " + max + " entries, the rest were skipped.",
        )
      : bilingual_text(
          "已加入 " + added + " 条（问题相同的已更新）。",
          "Added " + countLabel(added, "entry", "entries") + " (same questions were updated).",
        );
  return { imported: true, notice };
}
