// Persistent user settings, profiles, the provider-key cache and the settings hook.
export {
  defaultSettings,
  emptyProfileFields,
  PROFILE_LIMITS,
  type AppSettings,
  type Profile,
  type ProfileFields,
  type ThemePreference,
  type WhisperLanguage,
} from "./types";
export { normalizeSettings, normalizeProfiles, normalizeProfileFields, newProfile, profileDisplayName } from "./normalize";
export { openSettingsStore, loadSettings, saveSettings } from "./store";
export { migrateLegacySettings } from "./migration";
export { PROVIDER_KEY_NAMES, loadSecrets, readSecret, hasSecret, secretPresence, saveSecret, type ProviderKeyName } from "./secrets";
export { validateApiKey, type KeyValidation } from "./validateApiKey";
export {
  useApiSettings,
  updateSettings,
  setRecordSelf,
  saveSecrets,
  startSettings,
  currentSettings,
  settingsInitialized,
  subscribeSettings,
  setKnowledgeLoader,
} from "./useApiSettings";
