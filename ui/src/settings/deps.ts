import { createElement } from "react";
import { AccountPanel } from "../account";
import { currentAccount } from "../services/cloud";
import { FeedbackDialog } from "./feedback";
import { isDiscreet, setDiscreet } from "../base/i18n";
import { KnowledgeLibraryEditor } from "../knowledge/libraryEditor";
import { getVersion, isInShell, openUrl } from "../base/native";
import { captureProtectionSwitch, setCaptureProtected } from "./protection";
import { testProviderKey } from "../services/providers";
import { readSecret } from "../services/settings";
import { UsageDashboard } from "./usage";
import { defaultImportDeps } from "./importResume";
import type { SettingsPanelDeps, SettingsPanelViews } from "./types";

export const defaultPanelDeps: SettingsPanelDeps = {
  ...defaultImportDeps,
  testKey: (id, key) => testProviderKey(id, key),
  readSecret,
  openKeyPage: (url) => {
    if (isInShell()) void openUrl(url).catch(() => {});
    else window.open(url, "_blank", "noopener");
  },
  appVersion: async () => (isInShell() ? getVersion() : ""),
  isAdmin: () => currentAccount()?.isAdmin === true,
  setDiscreet,
  isDiscreet,
  captureProtection: captureProtectionSwitch,
  setCaptureProtected,
};

export const defaultPanelViews: SettingsPanelViews = {
  account: (props) => createElement(AccountPanel, props),
  // The phone companion section is mounted by the application root through `views`.
  phoneScreen: () => null,
  libraryEditor: (props) => createElement(KnowledgeLibraryEditor, props),
  feedback: (props) => createElement(FeedbackDialog, props),
  dashboard: (props) => createElement(UsageDashboard, props),
};
