import { useMemo, useRef, useState } from "react";
import { createCaptureScreenshot, nativeCaptureDeps, type CaptureDeps, type CaptureScreenshot } from "./capture";
import { downscaleImage } from "./downscale";
import { createScreenshotFlow, type ScreenshotFlow, type ScreenshotFlowDeps } from "./flow";
import { ScreenshotPagesStore, useScreenshotPages, type UseScreenshotPagesResult } from "./pageStore";

/** What the application root supplies; the latest values are used at each action. */
export type ScreenshotSolvingOptions = Omit<ScreenshotFlowDeps, "pages" | "capture" | "downscale"> & {
  downscale?: ScreenshotFlowDeps["downscale"];
  /** Replaces the native capture command (tests). */
  captureDeps?: Pick<CaptureDeps, "invoke" | "isInShell">;
};

export type ScreenshotSolving = UseScreenshotPagesResult &
  ScreenshotFlow & {
    capturing: boolean;
    captureScreenshot: CaptureScreenshot;
  };

/** The screenshot flow of the application root: capture, page collection and solving. */
export function useScreenshotSolving(options: ScreenshotSolvingOptions): ScreenshotSolving {
  const latest = useRef(options);
  latest.current = options;
  const [capturing, setCapturing] = useState(false);

  const { store, capture, flow } = useMemo(() => {
    const store = new ScreenshotPagesStore();
    const onError = (text: string) => latest.current.onError(text);
    const base = nativeCaptureDeps(onError, setCapturing);
    const injected = latest.current.captureDeps;
    const capture = createCaptureScreenshot(injected ? { ...base, ...injected } : base);
    const flow = createScreenshotFlow({
      pages: store,
      capture,
      sendMessage: (input, send) => latest.current.sendMessage(input, send),
      onError,
      inLiveScenario: () => latest.current.inLiveScenario(),
      switchToInterview: () => latest.current.switchToInterview(),
      openLivePanel: () => latest.current.openLivePanel(),
      extraText: () => latest.current.extraText(),
      clearQuestionBox: () => latest.current.clearQuestionBox(),
      downscale: (file) => (latest.current.downscale ?? downscaleImage)(file),
    });
    return { store, capture, flow };
  }, []);

  const pages = useScreenshotPages(store);
  return { ...pages, ...flow, capturing, captureScreenshot: capture };
}
