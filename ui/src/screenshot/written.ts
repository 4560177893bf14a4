const WRITTEN_MIN_CHARS = 400;
const WRITTEN_MIN_LINES = 8;

/** A typed or pasted problem long or structured enough to be solved like a screenshot. */
export function isWrittenQuestion(text: string): boolean {
  const trimmed = text.trim();
  if (trimmed.length >= WRITTEN_MIN_CHARS) return true;
  if (trimmed.includes("```")) return true;
  return trimmed.split("\n").filter((line) => line.trim() !== "").length >= WRITTEN_MIN_LINES;
}
