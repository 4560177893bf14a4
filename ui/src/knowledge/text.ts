// Plain-text exchange of a library: Markdown export and a lenient "Q: / A: / Tags:" import.
import type { KnowledgeBase, KnowledgeItem } from "./types";

export type ImportedEntry = Pick<KnowledgeItem, "question" | "answer" | "tags" | "source">;

export interface ParsedLibrary {
  /** The level-one heading at the top, or "" when the text has none. */
  name: string;
  entries: ImportedEntry[];
}

export function exportLibraryMarkdown(library: KnowledgeBase): string {
  const entries = library.entries.map((e) => `Q: ${e.question}\nA: ${e.answer}` + (e.tags ? `\nTags: ${e.tags}` : ""));
  return `# ${library.name}\n\n` + (entries.length ? entries.join("\n\n---\n\n") + "\n" : "");
}

const QUESTION_LABELS = "Question|问题|题目|问|Q";
const ANSWER_LABELS = "Answer|答案|回答|答|A";
const TAG_LABELS = "Keywords|Keyword|Tags|Tag|关键词|标签";

// At the start of a line: any letter case, optional spaces, a colon, optional spaces.
const leading = (labels: string) => new RegExp(`^(?:${labels})\\s*[:：]\\s*`, "i");
// Inside a line: exact case, after white space and followed by white space; matches the space before.
const inside = (labels: string) => new RegExp(`\\s(?=(?:${labels})\\s*[:：]\\s)`);

const QUESTION_AT_START = leading(QUESTION_LABELS);
const ANSWER_AT_START = leading(ANSWER_LABELS);
const TAGS_AT_START = leading(TAG_LABELS);
const ANSWER_INSIDE = inside(ANSWER_LABELS);
const TAGS_INSIDE = inside(TAG_LABELS);

const SEPARATOR = /^\s*(?:-{3,}|\*{3,}|_{3,})\s*$/;
const NAME_HEADING = /^# (.*)$/;
const ENTRY_HEADING = /^#{2,6}(?:\s+(.*))?$/;

function splitAt(line: string, pattern: RegExp): string[] {
  const match = pattern.exec(line);
  return match ? [line.slice(0, match.index), line.slice(match.index + 1)] : [line];
}

/** One physical line as the lines it stands for: "Q: … A: … Tags: …" on one line becomes three. */
function expandLine(line: string): string[] {
  const parts = QUESTION_AT_START.test(line) ? splitAt(line, ANSWER_INSIDE) : [line];
  const last = parts.pop()!;
  return [...parts, ...(TAGS_AT_START.test(last) ? [last] : splitAt(last, TAGS_INSIDE))];
}

interface OpenEntry {
  question: string[];
  answer: string[];
  tags: string;
  field: "question" | "answer" | "tags";
}

export function parseLibraryText(text: string): ParsedLibrary {
  const lines = text.replace(/\r\n?/g, "\n").split("\n").flatMap(expandLine);
  let name: string | undefined;
  let current: OpenEntry | undefined;
  let seenEntry = false;
  const entries: ImportedEntry[] = [];

  const close = () => {
    if (!current) return;
    const question = current.question.join("\n").trim();
    const answer = current.answer.join("\n").trim();
    if (question || answer) entries.push({ question, answer, tags: current.tags.trim(), source: "import" });
    current = undefined;
  };
  const open = (question: string, field: OpenEntry["field"]) => {
    close();
    current = { question: [question], answer: [], tags: "", field };
    seenEntry = true;
  };

  for (const line of lines) {
    if (SEPARATOR.test(line)) {
      close();
      continue;
    }
    const nameHeading = NAME_HEADING.exec(line);
    if (nameHeading && !seenEntry && name === undefined) {
      name = nameHeading[1].trim();
      continue;
    }
    const heading = ENTRY_HEADING.exec(line);
    if (heading) {
      open((heading[1] ?? "").trim(), "answer");
      continue;
    }
    const questionLabel = QUESTION_AT_START.exec(line);
    if (questionLabel) {
      open(line.slice(questionLabel[0].length), "question");
      continue;
    }
    if (!current) continue;
    const answerLabel = ANSWER_AT_START.exec(line);
    const tagsLabel = TAGS_AT_START.exec(line);
    if (answerLabel) {
      current.field = "answer";
      current.answer.push(line.slice(answerLabel[0].length));
    } else if (tagsLabel) {
      current.tags = line.slice(tagsLabel[0].length);
      current.field = "tags";
    } else if (current.field === "tags") {
      if (line.trim() === "") current.field = "answer";
      else current.tags += " " + line.trim();
    } else {
      current[current.field].push(line);
    }
  }
  close();
  return { name: name ?? "", entries };
}
