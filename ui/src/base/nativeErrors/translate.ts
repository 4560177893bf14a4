import { uiLanguage } from "../i18n";

/**
 * Known Chinese native messages and their English texts, matched by prefix in this order. Where
 * a prefix ends with "：" the native message goes on with a detail (often a system library's own
 * English description), which is kept after the English text.
 */
export const NativeErrorTranslations: ReadonlyArray<readonly [prefix: string, english: string]> = [
  ["音频流错误：", "Audio stream error: "],
  ["不支持的采样格式：", "Unsupported sample format: "],
  ["无法打开音频流：", "Couldn’t open the audio stream: "],
  ["找不到音频输出设备", "No audio output device found"],
  ["无法读取输出设备配置：", "Couldn’t read the output device config: "],
  ["找不到麦克风", "No microphone found"],
  ["无法读取麦克风配置：", "Couldn’t read the microphone config: "],
  ["无法启动处理线程：", "Couldn’t start the processing thread: "],
  ["无法开始采集：", "Couldn’t start capturing: "],
  ["已经在采集中", "Already capturing"],
  ["截图失败：", "Screenshot failed: "],
  ["截到的画面是空白的", "The screenshot is blank; this window may not allow capture. Paste the problem text instead"],
  ["只支持 PDF、Word（.docx）、TXT 和 Markdown 文件", "Only PDF, Word (.docx), TXT and Markdown files are supported"],
  ["不是有效的 Word 文档", "Not a valid Word document"],
  ["无法解析这个 PDF", "Couldn’t read this PDF"],
  ["文件里没有可以读取的文字（可能是扫描件或图片）", "No readable text in the file (it may be a scan or an image)"],
  ["文件太大（超过 10 MB）", "The file is too large (over 10 MB)"],
  ["文件内容无效", "Invalid file content"],
  ["找不到屏幕：", "No screen found: "],
  ["图片编码失败：", "Couldn’t encode the image: "],
  ["没有选择任何声道", "No audio source selected"],
];

/** On an English page, the English form of a known native message; otherwise the message as is. */
export function translateNativeError(message: string): string {
  if (uiLanguage() !== "en") return message;
  for (const [prefix, english] of NativeErrorTranslations) {
    if (message.startsWith(prefix)) return english + message.slice(prefix.length);
  }
  return message;
}
