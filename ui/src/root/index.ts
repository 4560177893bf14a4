// The page's root component and the window-level rules behind it.
//   <App />
export { App } from "./App";
export { quitApp, rootBackground, startsDrag, widenForSplitView, windowTitle } from "./windowOps";
export {
  accountStatusOf,
  firstRunAction,
  focusTarget,
  isExistingUser,
  isStaleSession,
  liveScenarioOf,
  mainRowOf,
  recentSessionOffer,
  SESSION_CONTINUE_MS,
} from "./rules";
export { policyBannerShown, policyOnReady } from "./policy";
export { rootHotkeyGroups, type HotkeyConditions, type HotkeyGroup, type RootHotkeyActions } from "./hotkeyGroups";
export { scrollAnswer, ANSWER_SCROLL_SELECTOR } from "./answerScroll";
