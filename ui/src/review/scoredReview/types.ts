import type { QuestionAnswerPair } from "../../history";
import type { DimensionKey, ScoreBand } from "../rubric";

export type Scores = Record<DimensionKey, number>;
export type Notes = Record<DimensionKey, string>;

/** One question of the interview, with what the user said to it. */
export interface ScoringItem {
  index: number;
  pair: QuestionAnswerPair;
  answerText: string;
  followUpText: string;
  suggested: string;
}

/** The model's verdict on one question. */
export interface QuestionScore {
  index: number;
  scores: Scores;
  notes: Notes;
  evidence: { dimension: DimensionKey; quote: string }[];
  answerSummary: string;
  gap: string;
  betterAnswer: string;
  poorTranscript: boolean;
}

export interface MainIssueVerdict {
  title: string;
  questionIndexes: number[];
  quotes: string[];
  impact: string;
  steps: string[];
}

/** The model's verdict on the whole interview. */
export interface ScoredSummary {
  dimensionNotes: Notes;
  adjust: Scores;
  summary: string;
  mainIssue: MainIssueVerdict | null;
  alsoNoting: string[];
  prepList: string[];
}

export interface EvidenceQuote {
  quote: string;
  /** tsStart of the answer entry holding the quote. */
  ts: number;
  questionIndex: number;
}

export interface ScoredDimension {
  key: DimensionKey;
  label: string;
  max: number;
  score: number;
  note: string;
  evidence: EvidenceQuote[];
  evidenceInsufficient: boolean;
}

export interface MainIssue {
  title: string;
  evidence: EvidenceQuote[];
  impact: string;
  steps: string[];
}

export interface ScoredQuestion {
  index: number;
  turnId: number;
  question: string;
  askedAt: number;
  answered: boolean;
  analyzed: boolean;
  scores: Partial<Scores>;
  answerSummary: string;
  gap: string;
  betterAnswer: string;
  suggested: string;
  poorTranscript?: true;
}

export type ScoredReport = {
  version: 1;
  kind: "scored";
  rubric: string;
  createdAt: number;
  provider: string;
  model: string;
  questionCount: number;
  answeredCount: number;
  origin: number;
  overall: number;
  band: ScoreBand;
  dimensions: ScoredDimension[];
  summary: string;
  mainIssue: MainIssue | null;
  alsoNoting: string[];
  prepList: string[];
  questions: ScoredQuestion[];
  transcriptIncomplete: boolean;
};
