import { bilingual_text } from "../../base/i18n";
import { isInShell } from "../../base/native";
import { isCaptureProtected, windowProtectionState } from "./captureProtected";

export interface CaptureProtectionSwitch {
  label: string;
  detail: string;
  /** On only once the window really is protected (outside the shell: the stored choice). */
  checked: boolean;
  /** The platform refused protection: the switch is disabled and the detail says why. */
  unavailable: boolean;
}

/** The settings panel's capture-protection switch as it should look now. */
export function captureProtectionSwitch(): CaptureProtectionSwitch {
  const state = windowProtectionState();
  const unavailable = state === "unavailable";
  return {
    label: bilingual_text("不被截屏和录屏捕获", "Hide from screen capture"),
    detail: unavailable
      ? bilingual_text(
          "这台电脑的系统不支持：窗口无法对截屏和录屏隐藏，共享屏幕时别人能看到 Zorv 窗口",
          "Not available on this system: the window can’t be hidden from screen capture, so others see Zorv when you share your screen",
        )
      : bilingual_text(
          "共享整个屏幕、截图、录屏时看不到 Zorv 窗口，自己照常能看到",
          "Zorv stays visible to you but not in screen sharing, screenshots or recordings",
        ),
    checked: !unavailable && (isInShell() ? state === "on" : isCaptureProtected()),
    unavailable,
  };
}
