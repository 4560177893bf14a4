import { useEffect } from "react";
import { afterFirstPaint, createSharedValue, useSharedValue } from "../../base/lib";
import { Logger } from "../../base/log";
import { startSessionRestore, subscribeAccount } from "../cloud";
import { fetchRemoteConfig } from "../remoteConfig";
import { chatProvider, type KeyProviderId } from "../providers/tables";
import { loadSecrets, saveSecret, secretPresence } from "./secrets";
import { loadSettings, saveSettings } from "./store";
import { normalizeSettings } from "./normalize";
import { mergeEdits, readUntilDone, retryingNotice, showNotice } from "../../base/storedData";
import { uiLanguage } from "../../base/i18n";
import { defaultSettings, type AppSettings, type Profile, type ProfileFields } from "./types";

const log = new Logger("useApiSettings");

interface SettingsState {
  settings: AppSettings;
  configuredSecrets: Record<KeyProviderId, boolean>;
  isInitialized: boolean;
}

const state = createSharedValue<SettingsState>({
  settings: defaultSettings(),
  configuredSecrets: secretPresence(),
  isInitialized: false,
});

/** The latest settings, for code outside components. */
export function currentSettings(): AppSettings {
  return state.get().settings;
}

export function settingsInitialized(): boolean {
  return state.get().isInitialized;
}

export const subscribeSettings = state.subscribe;

function publish(patch: Partial<SettingsState>): void {
  state.set({ ...state.get(), ...patch });
}

function recomputeSecrets(): void {
  publish({ configuredSecrets: secretPresence() });
}

let loadKnowledge: (() => Promise<unknown>) | undefined;

/** The knowledge library registers its loader here; it runs at start beside the remote configuration. */
export function setKnowledgeLoader(loader: () => Promise<unknown>): void {
  loadKnowledge = loader;
}

let starting: Promise<void> | undefined;

/** Failed reads of the stored settings after which the page goes on with the defaults meanwhile. */
const SETTINGS_FALLBACK_AFTER = 3;

// Nothing is saved before the stored settings were read: saving the defaults the page starts with
// would replace the user's provider, language and profiles. Edits made before are laid over the
// stored settings once they are read; `editsBase` is what those edits started from.
let settingsRead = false;
let editsBase: AppSettings | undefined;

async function start(): Promise<void> {
  await Promise.all([loadSecrets(), startSessionRestore()]);
  // Neither is waited for, and the first screen needs neither.
  void afterFirstPaint().then(() => {
    void fetchRemoteConfig();
    void loadKnowledge?.().catch(() => {});
  });
  const stored = await readUntilDone(loadSettings, (error, attempt) => {
    log.error("Failed to load settings", error);
    if (attempt === 1) showNotice(retryingNotice("settings"));
    if (attempt === SETTINGS_FALLBACK_AFTER) {
      // The page is usable meanwhile, in the language it already shows; that is no edit of the user's.
      const language = uiLanguage();
      if (editsBase) editsBase = { ...editsBase, language };
      publish({ settings: { ...currentSettings(), language }, configuredSecrets: secretPresence(), isInitialized: true });
    }
  });
  settingsRead = true;
  const settings = editsBase ? normalizeSettings(mergeEdits(editsBase, currentSettings(), stored)) : stored;
  publish({ settings, configuredSecrets: secretPresence(), isInitialized: true });
  if (editsBase) void saveSettings(settings);
  editsBase = undefined;
  log.info("Settings loaded", { provider: settings.provider, model: settings.model });
}

/** Loads secrets, session and settings once per page (the first mounted hook starts it). */
export function startSettings(): Promise<void> {
  starting ??= start();
  return starting;
}

/** Merges a patch over the latest settings, publishes at once and saves without waiting. */
export function updateSettings(patch: Partial<AppSettings>): void {
  const latest = state.get().settings;
  const merged: AppSettings = { ...latest, ...patch };
  if (patch.profile && !patch.profiles) {
    const fields: ProfileFields = patch.profile;
    merged.profiles = latest.profiles.map((p: Profile) => (p.id === merged.activeProfileId ? { ...p, ...fields } : p));
  }
  const settings = normalizeSettings(merged);
  if (!settingsRead) editsBase ??= latest;
  publish({ settings });
  if (settingsRead) void saveSettings(settings);
}

export function setRecordSelf(on: boolean): void {
  const { recordSelfConsentAt } = state.get().settings;
  if (on) updateSettings({ recordSelf: true, recordSelfConsentAt: recordSelfConsentAt ?? Date.now() });
  else updateSettings({ recordSelf: false });
}

export async function saveSecrets(values: Record<string, string>): Promise<void> {
  try {
    for (const [name, value] of Object.entries(values)) await saveSecret(name, value);
  } finally {
    recomputeSecrets();
  }
}

export function useApiSettings() {
  useEffect(() => {
    const unsubscribe = subscribeAccount(recomputeSecrets);
    void startSettings();
    return unsubscribe;
  }, []);
  const { settings, configuredSecrets, isInitialized } = useSharedValue(state);
  const secret = chatProvider(settings.provider)?.secret ?? settings.provider;
  return {
    ...settings,
    currentMode: settings.mode,
    updateSettings,
    setMode: (mode: AppSettings["mode"]) => updateSettings({ mode }),
    setWhisperLanguage: (whisperLanguage: AppSettings["whisperLanguage"]) => updateSettings({ whisperLanguage }),
    setAutoAsk: (autoAsk: boolean) => updateSettings({ autoAsk }),
    setActiveProfile: (activeProfileId: string) => updateSettings({ activeProfileId }),
    setTheme: (theme: AppSettings["theme"]) => updateSettings({ theme }),
    setLanguage: (language: AppSettings["language"]) => updateSettings({ language }),
    setRecordSelf,
    configuredSecrets,
    saveSecrets,
    needsSetup: isInitialized && !configuredSecrets[secret as KeyProviderId],
    isInitialized,
  };
}
