import type { ReactNode } from "react";
import type { CaptureProtectionSwitch } from "./protection";
import type { ChatProviderId, KeyProviderId, SttProviderId } from "../services/providers";
import type { Profile, ThemePreference } from "../services/settings";
import type { ImportDeps } from "./importResume";

export type SectionId = "account" | "ai" | "profile" | "screen" | "general" | "about";

export interface SettingsSaveRequest {
  provider: ChatProviderId;
  model: string;
  whisperProvider: SttProviderId;
  profiles: Profile[];
  activeProfileId: string;
  /** Key id → value to store; an empty value deletes the key. Only typed keys and deletions. */
  secrets: Record<string, string>;
}

export type TestResult = { state: "testing" } | { state: "ok"; message: string } | { state: "error"; message: string };

/** What the panel needs from outside that tests replace. */
export interface SettingsPanelDeps extends ImportDeps {
  testKey: (id: string, key: string) => Promise<void>;
  readSecret: (id: string) => string;
  openKeyPage: (url: string) => void;
  appVersion: () => Promise<string>;
  isAdmin: () => boolean;
  setDiscreet: (on: boolean) => void;
  isDiscreet: () => boolean;
  captureProtection: () => CaptureProtectionSwitch;
  setCaptureProtected: (on: boolean) => void;
}

/** Child views, injectable so the panel can be tested without the cloud or the knowledge store. */
export interface SettingsPanelViews {
  account: (props: { usingCloud: boolean; onSwitchToCloud: () => void }) => ReactNode;
  phoneScreen: () => ReactNode;
  libraryEditor: (props: { show: boolean; onClose: () => void }) => ReactNode;
  feedback: (props: { show: boolean; onClose: () => void }) => ReactNode;
  dashboard: (props: { show: boolean; onClose: () => void }) => ReactNode;
}

export interface SettingsPanelProps {
  show: boolean;
  provider: ChatProviderId;
  model: string;
  whisperProvider: SttProviderId;
  profiles: Profile[];
  activeProfileId: string;
  configuredSecrets: Partial<Record<KeyProviderId, boolean>>;
  needsSetup: boolean;
  scenario: "interview" | "meeting" | "customer-service";
  theme?: ThemePreference;
  language?: "zh" | "en";
  onSave: (request: SettingsSaveRequest) => Promise<void>;
  onSwitchToCloud?: () => void;
  onThemeChange?: (theme: ThemePreference) => void;
  onLanguageChange?: (language: "zh" | "en") => void;
  onClose: () => void;
  libraries?: { id: string; name: string; entries: number }[];
  deps?: Partial<SettingsPanelDeps>;
  views?: Partial<SettingsPanelViews>;
}
