import { afterEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../i18n";
import { translateNativeError, NativeErrorTranslations } from "./translate";

afterEach(() => setUiLanguage("zh"));

describe("translateNativeError", () => {
  it.each([
    ["无法打开音频流：Device or resource busy", "Couldn’t open the audio stream: Device or resource busy"],
    ["无法打开音频流：", "Couldn’t open the audio stream: "],
    ["音频流错误：stream disconnected", "Audio stream error: stream disconnected"],
    ["无法解析这个 PDF：invalid xref", "Couldn’t read this PDF：invalid xref"],
    ["无法解析这个 PDF", "Couldn’t read this PDF"],
    ["找不到麦克风", "No microphone found"],
    ["已经在采集中", "Already capturing"],
    ["截图失败：no display", "Screenshot failed: no display"],
    ["没有选择任何声道", "No audio source selected"],
    // Not in the table: shown as they are.
    ["读取文档失败：zip error", "读取文档失败：zip error"],
    ["Unknown secret name: foo", "Unknown secret name: foo"],
    ["Invalid session id: ../x", "Invalid session id: ../x"],
    ["", ""],
  ])("English UI: %s", (message, expected) => {
    setUiLanguage("en");
    expect(translateNativeError(message)).toBe(expected);
  });

  it("translates every prefix of the table, keeping what follows", () => {
    setUiLanguage("en");
    for (const [prefix, english] of NativeErrorTranslations) {
      expect(translateNativeError(prefix)).toBe(english);
      expect(translateNativeError(`${prefix}detail`)).toBe(`${english}detail`);
    }
  });

  it("leaves every message unchanged on a Chinese page", () => {
    setUiLanguage("zh");
    for (const [prefix] of NativeErrorTranslations) {
      expect(translateNativeError(`${prefix}detail`)).toBe(`${prefix}detail`);
    }
  });
});
