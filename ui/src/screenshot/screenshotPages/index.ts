// Solving problems from screenshots: capturing, collecting pages of one problem and sending them.
export {
  ScreenshotPagesStore,
  useScreenshotPages,
  type ScreenshotPage,
  type AddPageResult,
  type ScreenshotPagesState,
  type UseScreenshotPagesResult,
} from "./pageStore";
export { createCaptureScreenshot, nativeCaptureDeps, type ScreenCaptureResult, type CaptureDeps, type CaptureScreenshot } from "./capture";
export { createScreenshotFlow, type ScreenshotFlow, type ScreenshotFlowDeps, type ScreenshotSendOptions } from "./flow";
export { downscaleImage, downscaledSize, clipboardImages, browserImageDeps, type ImageDeps } from "./downscale";
export { screenshotHotkeyActions } from "./hotkeys";
export { useScreenshotSolving, type ScreenshotSolving, type ScreenshotSolvingOptions } from "./useScreenshotSolving";
export { PagesBar, pagesBarLastCount, type PagesBarProps } from "./PagesBar";
