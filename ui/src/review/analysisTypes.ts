import { bilingual_text } from "../base/i18n";

export const ANALYSIS_QUESTION_KINDS = ["behavioral", "technical", "project", "system-design", "product", "motivation", "other"] as const;
export type AnalysisQuestionKind = (typeof ANALYSIS_QUESTION_KINDS)[number];
export type Difficulty = 1 | 2 | 3;

const KIND_LABELS: Record<AnalysisQuestionKind, { zh: string; en: string }> = {
  behavioral: { zh: "行为题", en: "Behavioral" },
  technical: { zh: "技术题", en: "Technical" },
  project: { zh: "项目深挖", en: "Project deep-dive" },
  "system-design": { zh: "系统设计", en: "System design" },
  product: { zh: "产品 / 业务", en: "Product / business" },
  motivation: { zh: "动机 / 匹配", en: "Motivation / fit" },
  other: { zh: "其他", en: "Other" },
};

export function isAnalysisQuestionKind(value: unknown): value is AnalysisQuestionKind {
  return typeof value === "string" && (ANALYSIS_QUESTION_KINDS as readonly string[]).includes(value);
}

export function kindLabel(kind: AnalysisQuestionKind): string {
  const label = KIND_LABELS[kind] ?? KIND_LABELS.other;
  return bilingual_text(label.zh, label.en);
}

export function difficultyLabel(difficulty: number): string {
  if (difficulty === 1) return bilingual_text("基础", "Basic");
  if (difficulty === 2) return bilingual_text("中等", "Medium");
  return bilingual_text("困难", "Hard");
}

/** Fields every stored review carries, whatever its kind. */
export interface ReviewReport {
  version: number;
  kind: string;
  createdAt: number;
  provider: string;
  model: string;
  questionCount: number;
}

export interface AnalyzedQuestion {
  index: number;
  question: string;
  kind: AnalysisQuestionKind;
  difficulty: Difficulty;
  /** What the interviewer really tested, in one sentence. */
  intent: string;
  keyPoints: string[];
  followUps: string[];
  resumeEvidence: string;
  gap: string;
  analyzed: boolean;
}

export interface AnalysisSummary {
  overview: string;
  focusAreas: string[];
  jdCovered: string[];
  jdNotCovered: string[];
  prepList: string[];
  materialGaps: string[];
}

export interface AnalysisReport extends ReviewReport {
  version: 1;
  kind: "analysis";
  hasJobDescription: boolean;
  questions: AnalyzedQuestion[];
  summary: AnalysisSummary;
}

/** What a question whose analysis failed shows. */
export function notAnalyzedQuestion(pair: { index: number; question: string }): AnalyzedQuestion {
  return {
    index: pair.index,
    question: pair.question,
    kind: "other",
    difficulty: 2,
    intent: "",
    keyPoints: [],
    followUps: [],
    resumeEvidence: "",
    gap: "",
    analyzed: false,
  };
}

/** Counts of the analyzed questions per kind, most frequent first, ties in the fixed kind order. */
export function kindDistribution(questions: readonly AnalyzedQuestion[]): { kind: AnalysisQuestionKind; count: number }[] {
  const counts = ANALYSIS_QUESTION_KINDS.map((kind) => ({
    kind,
    count: questions.filter((q) => q.analyzed && q.kind === kind).length,
  })).filter((entry) => entry.count > 0);
  // Array sort is stable, so equal counts keep the kind order.
  return counts.sort((a, b) => b.count - a.count);
}
