// The page's root component and the window-level rules behind it.
//   <App renderSettings?={(open, close) => …} renderPhone?={() => …} />
export { App, type AppProps } from "./App";
export { quitApp, startsDrag, widenForSplitView, windowTitle } from "./windowOps";
export { firstRunAction, focusTarget, isStaleSession, recentSessionOffer, SESSION_CONTINUE_MS } from "./rules";
