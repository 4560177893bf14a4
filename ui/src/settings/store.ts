import { isInShell, loadStore, type Store } from "../native";
import { detectUiLanguage, LANGUAGE_KEY } from "../i18n";
import { keepLocalAside, readLocal, writeLocal } from "../lib";
import { Logger } from "../log";
import { keptAsideNotice, showNotice } from "../storedData";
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

let opening: Promise<Store> | undefined;
// The name the shell kept a damaged settings file under, until a load has reported it.
let unreportedKeptAside: string | undefined;

/** The "settings.json" store, opened once per page; nothing outside the shell. */
export async function openSettingsStore(): Promise<Store | undefined> {
  if (!isInShell()) return undefined;
  opening ??= loadStore(SETTINGS_FILE, { defaults: {}, autoSave: SETTINGS_AUTOSAVE_MS }).then(
    (store) => {
      unreportedKeptAside = store.keptAside;
      return store;
    },
    (error) => {
      opening = undefined; // let a later call try again
      throw error;
    },
  );
  return opening;
}

function reportKeptAside(name: string): void {
  log.warn("Settings file kept aside", { keptAs: name });
  showNotice(keptAsideNotice("settings", name));
}

// Read storage directly (not through readLocal): storage that cannot be read at all means Chinese,
// not the browser's language.
const detectedDefaults = () =>
  defaultSettings(
    detectUiLanguage(
      () => window.localStorage.getItem(LANGUAGE_KEY),
      typeof navigator === "undefined" ? undefined : navigator,
    ),
  );

/**
 * The stored settings, normalised, or the defaults when none are stored. Rejects when they cannot
 * be read: a failed read must never pass for "nothing stored", or the next save would write the
 * defaults over them. A damaged copy is kept aside (and the user told) before starting afresh.
 */
export async function loadSettings(): Promise<AppSettings> {
  const store = await openSettingsStore();
  if (!store) {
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
  if ((await store.get(MIGRATED_KEY)) !== true) await migrateLegacySettings(store);
  const stored = await store.get(SETTINGS_KEY);
  if (unreportedKeptAside) reportKeptAside(unreportedKeptAside);
  unreportedKeptAside = undefined;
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
