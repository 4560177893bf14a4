import { invoke, isInShell } from "../native";
import { Logger } from "../log";
import type { UiLanguage } from "../i18n";

const log = new Logger("i18n");

/** Tells the shell which language the tray menu should use; a failure only warns. */
export async function updateTrayLanguage(lang: UiLanguage): Promise<void> {
  if (!isInShell()) return;
  try {
    await invoke("set_tray_language", { lang });
  } catch (error) {
    log.warn("Failed to update tray language", { error: String(error) });
  }
}
