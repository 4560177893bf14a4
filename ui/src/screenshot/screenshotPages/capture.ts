import { invoke as nativeInvoke, isInShell as nativeIsInShell, nativeErrorMessage } from "../../base/native";
import { translateNativeError } from "../../base/nativeErrors";
import { outsideShellText } from "./texts";

/** The reply of the native "capture_screen" command. */
export interface ScreenCaptureResult {
  dataUrl: string;
  width: number;
  height: number;
  source: "window" | "screen";
  /** The captured window's title; empty for a whole-screen capture. */
  title: string;
}

export interface CaptureDeps {
  invoke(cmd: string): Promise<unknown>;
  isInShell(): boolean;
  onError(text: string): void;
  /** Drives the spinners and disabled capture buttons. */
  setCapturing(capturing: boolean): void;
}

export type CaptureScreenshot = () => Promise<ScreenCaptureResult | undefined>;

export const nativeCaptureDeps = (onError: (text: string) => void, setCapturing: (capturing: boolean) => void): CaptureDeps => ({
  invoke: (cmd) => nativeInvoke(cmd),
  isInShell: nativeIsInShell,
  onError,
  setCapturing,
});

/** One capture at a time: a second press while one runs gets nothing. */
export function createCaptureScreenshot(deps: CaptureDeps): CaptureScreenshot {
  let running = false;
  return async () => {
    // Tested and set before any await, so two quick presses cannot both pass.
    if (running) return undefined;
    if (!deps.isInShell()) {
      deps.onError(outsideShellText());
      return undefined;
    }
    running = true;
    deps.setCapturing(true);
    try {
      return (await deps.invoke("capture_screen")) as ScreenCaptureResult;
    } catch (error) {
      deps.onError(translateNativeError(nativeErrorMessage(error)));
      return undefined;
    } finally {
      running = false;
      deps.setCapturing(false);
    }
  };
}
