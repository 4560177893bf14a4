import { bilingual_text } from "../../base/i18n";
import type { KnowledgeSource } from "..";

/** The name shown for a library; the settings panel uses the same rule. */
export function libraryDisplayName(name: string): string {
  return name.trim() || bilingual_text("未命名问答库", "Untitled library");
}

/** Characters that no common file system accepts in a file name. */
const UNSAFE_FILE_CHARS = /[\\/:*?"<>|]/g;

/** The download name of an exported library: its trimmed name made safe, or a fixed fallback. */
export function exportFileName(name: string): string {
  return (name.trim() || "zorv-library").replace(UNSAFE_FILE_CHARS, "_") + ".md";
}

/** The short tag that says where an entry came from. */
export function sourceTag(source: KnowledgeSource): string {
  switch (source) {
    case "import":
      return bilingual_text("导入", "Imported");
    case "review":
      return bilingual_text("复盘", "Review");
    case "transcript":
      return bilingual_text("问答记录", "Q&A");
    default:
      return bilingual_text("手动", "Manual");
  }
}
