// The settings dialog: provider keys, profiles and the app's own switches.
export { SettingsPanel } from "./SettingsPanel";
export type { SettingsPanelProps, SettingsSaveRequest, SettingsPanelDeps, SettingsPanelViews, SectionId } from "./types";
export { importResumeFile, type ImportResult, type ImportDeps } from "./importResume";
export { defaultPanelDeps, defaultPanelViews } from "./deps";
