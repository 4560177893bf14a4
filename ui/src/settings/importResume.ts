import { bilingual_text } from "../base/i18n";
import { invoke, isInShell } from "../base/native";
import { translateNativeError } from "../base/nativeErrors";
import { PROFILE_LIMITS } from "../services/settings";

export interface ImportDeps {
  inShell: () => boolean;
  extract: (name: string, dataB64: string) => Promise<string>;
}

export const defaultImportDeps: ImportDeps = {
  inShell: isInShell,
  extract: (name, dataB64) => invoke<string>("extract_document_text", { name, dataB64 }),
};

export type ImportResult = { ok: true; resume: string; message: string } | { ok: false; message: string };

const isPlainText = (name: string) => /\.(txt|md|markdown)$/i.test(name);

function toBase64(bytes: Uint8Array): string {
  let binary = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  return btoa(binary);
}

async function readFileText(file: File, deps: ImportDeps): Promise<string> {
  if (isPlainText(file.name)) return file.text();
  if (!deps.inShell()) {
    throw new Error(bilingual_text("PDF / Word 只能在桌面应用中导入", "PDF / Word import only works in the desktop app"));
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  return deps.extract(file.name, toBase64(bytes));
}

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** Reads a résumé file to the text to put in the profile, or the message to show under it. */
export async function importResumeFile(file: File, deps: ImportDeps = defaultImportDeps): Promise<ImportResult> {
  try {
    const text = (await readFileText(file, deps)).trim();
    if (text === "") throw new Error(bilingual_text("文件是空的", "The file is empty"));
    const max = PROFILE_LIMITS.text;
    const message =
      text.length > max
        ? bilingual_text(
            "已导入，超过 " + max + " 字的部分已截掉，可以删减后再保存",
            "Imported; text past " + max + " characters was cut. Trim it before saving",
          )
        : bilingual_text("已导入「" + file.name + "」，请检查后保存", "Imported “" + file.name + "”. Check it, then save");
    return { ok: true, resume: text.slice(0, max), message };
  } catch (error) {
    return { ok: false, message: translateNativeError(messageOf(error)) };
  }
}
