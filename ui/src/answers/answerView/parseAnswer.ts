// Splits a (possibly still streaming) model answer into the parts the answer card lays out.

export interface ParsedAnswer {
  opener?: string;
  points: string[];
  example?: string;
  closing?: string;
  note?: string;
  footnotes: string[];
  extra: string[];
  code?: string;
  interrupted: boolean;
  structured: boolean;
}

// Appended by the chat hook when an answer is stopped or fails part way; case matters.
const INTERRUPTED = /\s*_[（(](?:已中断|interrupted)[）)]_\s*$/;
const FENCE = /^\s*```/;
const NOTE = /^[（(](?:按|题目可能不完整|interpreting|assuming|taking|the problem may be incomplete)[^）)]*[）)]\s*/i;
const POINT = /^(?:[-*•·]|\d+[.、)])\s+/;
const CLOSING = /^(?:收尾|结尾|总结|wrap[- ]?up|to wrap up|closing|in summary) *[：:]/i;
const EXAMPLE = /^(?:例|示例|举例|example|e\.g\.|for example) *[：:]/i;
const FOOTNOTE = /^[（(].*[）)]$/;

/** The bold spoken first line without its markers and its final full stop. */
export function cleanOpener(line: string): string {
  return line
    .replace(/^\*\*/, "")
    .replace(/\*\*[。.!！]?$/, "")
    .trim();
}

function isTableRow(line: string): boolean {
  const trimmed = line.trim();
  return trimmed.startsWith("|") && trimmed.endsWith("|");
}

/** The text without the chat hook's interrupted marker at its end. */
export function withoutInterruptedMarker(text: string): string {
  return text.replace(INTERRUPTED, "");
}

export function parseAnswer(text: string): ParsedAnswer {
  const interrupted = INTERRUPTED.test(text);
  const body = withoutInterruptedMarker(text);

  const lines = body.split("\n");
  const fenceAt = lines.findIndex((line) => FENCE.test(line));
  const prose = fenceAt < 0 ? body : lines.slice(0, fenceAt).join("\n");
  const code = fenceAt < 0 ? undefined : lines.slice(fenceAt).join("\n").trim();

  const parsed: ParsedAnswer = { points: [], footnotes: [], extra: [], interrupted, structured: false };
  if (code !== undefined) parsed.code = code;
  parsed.structured = !prose.split("\n").some(isTableRow) && (code === undefined || prose.trim() !== "");
  if (!parsed.structured) return parsed;

  for (const rawLine of prose.split("\n")) {
    let line = rawLine.trim();
    if (line === "") continue;
    const beforeBody = parsed.opener === undefined && parsed.points.length === 0;
    if (beforeBody) {
      const note = NOTE.exec(line);
      if (note) {
        const inner = note[0].trim();
        parsed.note = inner.slice(1, -1).trim();
        line = line.slice(note[0].length);
        if (line === "") continue;
      }
    }
    const point = POINT.exec(line);
    if (point) {
      parsed.points.push(line.slice(point[0].length).trim());
      continue;
    }
    const closing = CLOSING.exec(line);
    if (closing) {
      parsed.closing = line.slice(closing[0].length).trim();
      continue;
    }
    const example = EXAMPLE.exec(line);
    if (example) {
      parsed.example = line.slice(example[0].length).trim();
      continue;
    }
    if (beforeBody) {
      parsed.opener = cleanOpener(line);
      continue;
    }
    if (FOOTNOTE.test(line)) {
      parsed.footnotes.push(line.slice(1, -1).trim());
      continue;
    }
    parsed.extra.push(line);
  }
  return parsed;
}
