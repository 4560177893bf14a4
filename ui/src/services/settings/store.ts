import { isInShell, sharedStore, type Store } from "../../base/native";
import { detectUiLanguage, LANGUAGE_KEY } from "../../base/i18n";
import { keepLocalAside, readLocal, writeLocal } from "../../base/lib";
import { Logger } from "../../base/log";
import { keptAsideNotice, showNotice } from "../../base/storedData";
import { migrateLegacySettings } from "./migration";
import { normalizeSettings } from "./normalize";
import { defaultSettings, type AppSettings } from "./types";

const log = new Logger("Settings");

export const SETTINGS_FILE = "settings.json";
export const SETTINGS_KEY = "settings";
export const MIGRATED_KEY = "migratedFromV0";
/** Plain-browser copy of the settings. */
export const LOCAL_SETTINGS_KEY = "zorv_ai_settings";
/** The store plugin writes the file this long after the last change, coalescing bursts. */
export const SETTINGS_AUTOSAVE_MS = 200;

const settingsStore = sharedStore(SETTINGS_FILE, { defaults: {}, autoSave: SETTINGS_AUTOSAVE_MS });

/** The "settings.json" store, opened once per page; nothing outside the shell. */
export async function openSettingsStore(): Promise<Store | undefined> {
  return isInShell() ? settingsStore.open() : undefined;
}

function reportKeptAside(name: string): void {
  log.warn("Settings file kept aside", { keptAs: name });
  showNotice(keptAsideNotice("settings", name));
}

// Read storage directly (not through readLocal): storage that cannot be read at all means Chinese,
// not the browser's language.
const detectedDefaults = () =>
  defaultSettings(
    detectUiLanguage(() => window.localStorage.getItem(LANGUAGE_KEY), typeof navigator === "undefined" ? undefined : navigator),
  );

/**
 * The stored settings, normalised, or the defaults when none are stored. Rejects when they cannot
 * be read: a failed read must never pass for "nothing stored", or the next save would write the
 * defaults over them. A damaged copy is kept aside (and the user told) before starting afresh.
 */
export async function loadSettings(): Promise<AppSettings> {
  const opened = await openSettingsStore();
  if (!opened) {
    const text = readLocal(LOCAL_SETTINGS_KEY);
    if (text === null) return detectedDefaults();
    try {
      return normalizeSettings(JSON.parse(text));
    } catch {
      const keptAside = keepLocalAside(LOCAL_SETTINGS_KEY);
      if (!keptAside) throw new Error("the unreadable settings could not be kept aside");
      reportKeptAside(keptAside);
      return detectedDefaults();
    }
  }
  if ((await opened.get(MIGRATED_KEY)) !== true) await migrateLegacySettings(opened, detectedDefaults().language);
  const stored = await opened.get(SETTINGS_KEY);
  const keptAside = settingsStore.takeKeptAside();
  if (keptAside) reportKeptAside(keptAside);
  return stored === undefined ? detectedDefaults() : normalizeSettings(stored);
}

/** Stores the settings; the plugin's automatic save writes the file. Failures are logged only. */
export async function saveSettings(settings: AppSettings): Promise<void> {
  try {
    const store = await openSettingsStore();
    if (store) await store.set(SETTINGS_KEY, settings);
    else writeLocal(LOCAL_SETTINGS_KEY, JSON.stringify(settings));
  } catch (error) {
    log.error("Failed to save settings", error);
  }
}
