// Whether a rewritten question is different enough from the heard text to be worth a new
// speculative answer.

const latinTokens = (s: string) => (s.toLowerCase().match(/[a-z][a-z0-9+#.]*/g) ?? []).sort();

const squeeze = (s: string) =>
  Array.from(
    s
      .toLowerCase()
      .replace(/请|一下|麻烦|你能|能否/g, "")
      .replace(/[\s\p{P}]/gu, ""),
  );

function editDistance(a: string[], b: string[]): number {
  let prev = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    const row = [i];
    for (let j = 1; j <= b.length; j++) {
      row[j] = Math.min(prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
    }
    prev = row;
  }
  return prev[b.length];
}

export function textDiffers(a: string, b: string): boolean {
  const ta = latinTokens(a);
  const tb = latinTokens(b);
  if (ta.length !== tb.length || ta.some((t, i) => t !== tb[i])) return true;
  const sa = squeeze(a);
  const sb = squeeze(b);
  return editDistance(sa, sb) / Math.max(sa.length, sb.length, 1) > 0.25;
}
