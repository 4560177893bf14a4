import { MAX_HOTWORDS } from "./prompt";

const TOKEN = /[A-Za-z][A-Za-z0-9+#.]*[A-Za-z0-9+#]/g;

const STOP_WORDS = new Set(
  (
    "the and for with from that this are was were has have had not but you your our their its can will " +
    "into about more than such etc via per all any one two use used using work worked team years year " +
    "experience responsible"
  ).split(" "),
);

/** The profile's most frequent Latin-script terms (résumé, job description, project notes). */
export function extractHotwords(...texts: Array<string | null | undefined>): string[] {
  const counts = new Map<string, number>(); // insertion order = first appearance
  for (const text of texts) {
    for (const [token] of (text ?? "").matchAll(TOKEN)) {
      if (token.length < 2 || STOP_WORDS.has(token.toLowerCase())) continue;
      counts.set(token, (counts.get(token) ?? 0) + 1);
    }
  }
  return [...counts.entries()]
    .map(([word, count], order) => ({ word, count, order }))
    .sort((a, b) => b.count - a.count || a.order - b.order)
    .slice(0, MAX_HOTWORDS)
    .map((e) => e.word);
}
