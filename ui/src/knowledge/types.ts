export type KnowledgeSource = "manual" | "import" | "review" | "transcript";

/** One prepared question with its answer. */
export interface KnowledgeItem {
  id: string;
  question: string;
  answer: string;
  /** Free text; commas, 、 and semicolons separate words like spaces. */
  tags: string;
  source: KnowledgeSource;
  updatedAt: number;
}

/** One answer library. */
export interface KnowledgeBase {
  id: string;
  name: string;
  entries: KnowledgeItem[];
  updatedAt: number;
  /** Present (and true) only for generic talk tracks, not the user's own experience. */
  referenceOnly?: true;
}

export const KNOWLEDGE_LIMITS = {
  libraries: 30,
  entries: 300,
  name: 30,
  question: 300,
  answer: 3000,
  tags: 120,
} as const;

export const RETRIEVAL = {
  topK: 3,
  minCoverage: 0.25,
  preparedThreshold: 0.45,
  knowledgeBudget: 3500,
  styleBudget: 1500,
  styleSamples: 2,
  sampleMin: 200,
  sampleMax: 900,
} as const;
