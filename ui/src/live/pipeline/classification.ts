export type QuestionType = "technical" | "behavioral" | "project" | "hr" | "chitchat" | "noise";

/** The classifier's verdict on one turn text. */
export interface Classification {
  isQuestion: boolean;
  type: QuestionType;
  /** The rewritten question. */
  question: string;
  source: "llm" | "fallback";
}

const TYPES: ReadonlySet<string> = new Set(["technical", "behavioral", "project", "hr", "chitchat", "noise"]);

const hasCjk = (s: string) => /[\u4e00-\u9fff]/.test(s);
const hasLatin = (s: string) => /[A-Za-z]/.test(s);

/** What the pipeline answers when no verdict could be had: a technical question, as spoken. */
export function fallbackVerdict(text: string): Classification {
  return { isQuestion: true, type: "technical", question: text, source: "fallback" };
}

/** The verdict in a model answer, which may have prose around its one JSON object. */
export function parseClassification(raw: string, text: string): Classification | null {
  const start = raw.indexOf("{");
  const end = raw.lastIndexOf("}");
  if (start < 0 || end < start) return null;
  let value: unknown;
  try {
    value = JSON.parse(raw.slice(start, end + 1));
  } catch {
    return null;
  }
  if (!value || typeof value !== "object") return null;
  const v = value as Record<string, unknown>;
  if (typeof v.is_question !== "boolean") return null;

  // Other scenarios' types (objection, complaint, ...) map onto these two.
  const type = (typeof v.type === "string" && TYPES.has(v.type) ? v.type : v.is_question ? "technical" : "chitchat") as QuestionType;
  let question = typeof v.question === "string" && v.question.trim() ? v.question.trim() : text;
  // An English question is never replaced by a Chinese rewrite.
  if (hasLatin(text) && !hasCjk(text) && hasCjk(question)) question = text;
  return { isQuestion: v.is_question && type !== "chitchat" && type !== "noise", type, question, source: "llm" };
}
