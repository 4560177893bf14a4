import { bilingual_text } from "../i18n";

/** Label and detail of the settings panel's capture-protection switch. */
export function captureProtectionSwitchText(): { label: string; detail: string } {
  return {
    label: bilingual_text("不被截屏和录屏捕获", "Hide from screen capture"),
    detail: bilingual_text(
      "共享整个屏幕、截图、录屏时看不到 Zorv 窗口，自己照常能看到（Windows 10 2004 及以上）",
      "Zorv stays visible to you but not in screen sharing, screenshots or recordings (Windows 10 2004+)",
    ),
  };
}
