// The page's typed access to the desktop shell.
export { isInShell, type NativeEvent, type ZorvBridge } from "./bridge";
export { invoke, listen, Channel, nativeErrorMessage, type UnlistenFn } from "./core";
export { getVersion, openUrl, relaunch, getCurrentWindow, type AppWindow, type PhysicalSize } from "./plugins";
export { loadStore, sharedStore, type Store, type StoreOptions } from "./store";
export { isTrayIconShown } from "./tray";
export { deploymentSettings, type DeploymentSettings } from "./settings";
