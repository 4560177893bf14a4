import { bilingual_text } from "../../base/i18n";
import { MAX_PAGES } from "..";

// Messages of the screenshot flow, picked in the current language when shown.

export const outsideShellText = () => bilingual_text("截图只能在桌面应用中使用", "Screenshots only work in the desktop app");

export const pageLimitText = () =>
  bilingual_text(
    `一道题最多 ${MAX_PAGES} 页，请先解答或删掉几页`,
    `A problem can have up to ${MAX_PAGES} pages. Solve it or remove some first`,
  );

export const duplicatePageText = () =>
  bilingual_text("这一页和上一页完全一样，没有重复添加", "This page is identical to the previous one, so it wasn’t added");

export const redoLimitText = () => bilingual_text(`一道题最多 ${MAX_PAGES} 页`, `A problem can have up to ${MAX_PAGES} pages`);

export const unchangedScreenText = () =>
  bilingual_text("画面和上一页一样，请先翻到下一页再补", "The screen hasn’t changed. Go to the next page first");

export const unreadableImageText = () => bilingual_text("无法读取这张图片", "Couldn’t read this image");

export const solveInstructionText = () => bilingual_text("解答截图中的题目", "Solve the problem in the screenshot");

/** The question shown in the list: "📷 Screenshot", the page count for several, then the extra or title. */
export function screenshotLabel(count: number): string {
  return count > 1
    ? bilingual_text(`📷 截图题目（${count} 页）`, `📷 Screenshot (${count} pages)`)
    : bilingual_text("📷 截图题目", "📷 Screenshot");
}

export const labelSeparator = () => bilingual_text("：", ": ");
