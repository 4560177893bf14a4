const RELEASE_AFTER_MS = 1000;

/** "zorv-review-2025-03-04-14-30.md" from a session label starting "2025-03-04 14:30". */
export function markdownFileName(dateLabel: string): string {
  return `zorv-review-${dateLabel.slice(0, 16).replace(/[ :]/g, "-")}.md`;
}

/** Saves the text as a download; the object address is released once the browser has taken it. */
export function downloadMarkdown(text: string, fileName: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: "text/markdown;charset=utf-8" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}
