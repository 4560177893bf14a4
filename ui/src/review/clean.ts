// Cleaning of model reply values: every text is trimmed and bounded, anything that is not the
// expected JSON type reads as empty.

/** Counts characters as code points so a cut never splits a surrogate pair. */
export function shorten(text: string, n: number): string {
  const chars = Array.from(text);
  return chars.length <= n ? text : chars.slice(0, n).join("") + "…";
}

export function cleanText(value: unknown, limit = 200): string {
  return typeof value === "string" ? shorten(value.trim(), limit) : "";
}

export function cleanList(value: unknown, n: number): string[] {
  if (!Array.isArray(value)) return [];
  return value
    .map((item) => cleanText(item, 120))
    .filter((item) => item !== "")
    .slice(0, n);
}

/** Reads the object out of a reply that may wrap it in prose or a fenced block. */
export function extractJsonObject(text: string): Record<string, unknown> | undefined {
  const start = text.indexOf("{");
  const end = text.lastIndexOf("}");
  if (start < 0 || end < start) return undefined;
  let value: unknown;
  try {
    value = JSON.parse(text.slice(start, end + 1));
  } catch {
    return undefined;
  }
  return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : undefined;
}
