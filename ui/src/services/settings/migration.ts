import { loadStore, type Store } from "../../base/native";
import { readLocal, removeLocal } from "../../base/lib";
import { Logger } from "../../base/log";
import { normalizeSettings } from "./normalize";
import { hasSecret, saveSecret } from "./secrets";
import type { AppSettings } from "./types";

const log = new Logger("Settings");

const LEGACY_FILE = ".zorv-ai-settings.dat";

const LEGACY_LOCAL: [string, string][] = [
  ["zorv_ai_provider", "provider"],
  ["zorv_ai_whisper_provider", "whisperProvider"],
  ["zorv_ai_whisper_language", "whisperLanguage"],
  ["zorv_ai_auto_ask", "autoAsk"],
];

const LEGACY_LOCAL_REMOVED = [
  "zorv_ai_provider",
  "zorv_ai_whisper_provider",
  "zorv_ai_whisper_language",
  "zorv_ai_auto_ask",
  "zorv_ai_api_key",
  "zorv_ai_whisper_api_key",
];

const LEGACY_KEYS: [string, string][] = [
  ["zorv_ai_deepseek_key", "deepseek"],
  ["zorv_ai_gemini_key", "gemini"],
  ["zorv_ai_siliconflow_key", "siliconflow"],
  ["zorv_ai_whisper_api_key", "groq"],
];

function collectLocal(): Record<string, unknown> {
  const collected: Record<string, unknown> = {};
  for (const [key, field] of LEGACY_LOCAL) {
    const value = readLocal(key);
    if (value === null) continue;
    collected[field] = field === "autoAsk" ? value === "true" : value;
  }
  return collected;
}

/**
 * Moves the old file's keys into the credential store, then empties the file. Returns false
 * when any step failed; the file is then left as it was so nothing is lost.
 */
async function migrateLegacyStore(collected: Record<string, unknown>): Promise<boolean> {
  try {
    const legacy = await loadStore(LEGACY_FILE, { defaults: {}, autoSave: false });
    const model = await legacy.get("zorv_ai_model");
    const mode = await legacy.get("zorv_ai_mode");
    if (model !== undefined) collected.model = model;
    if (mode !== undefined) collected.mode = mode;
    for (const [key, secret] of LEGACY_KEYS) {
      const value = await legacy.get(key);
      if (typeof value === "string" && value.trim() !== "" && !hasSecret(secret)) await saveSecret(secret, value);
    }
    await legacy.clear();
    await legacy.save();
    return true;
  } catch (error) {
    log.warn("Legacy store migration skipped", { error: String(error) });
    return false;
  }
}

/**
 * One-time move of an earlier version's settings and keys. It is marked done only when every
 * legacy key reached the credential store and the old file was emptied; otherwise it runs
 * again at the next start (keys already stored are not copied again, and the settings carried
 * over the first time are not overwritten). The carried settings take `language` as detected at
 * start (the old version's own choice in local storage, else the system's): on a first start
 * there is nothing to carry, and the page must not turn Chinese for a user of another language.
 */
export async function migrateLegacySettings(store: Store, language: AppSettings["language"]): Promise<void> {
  const alreadyCarried = (await store.get("settings")) !== undefined;
  const collected = collectLocal();
  const keysMoved = await migrateLegacyStore(collected);
  for (const key of LEGACY_LOCAL_REMOVED) removeLocal(key);
  if (!alreadyCarried) await store.set("settings", normalizeSettings({ language, ...collected }));
  if (!keysMoved) return;
  await store.set("migratedFromV0", true);
  log.info("Migrated settings from previous version");
}
