// Term-weighted matching of a question against the entries of the selected libraries.
import { knowledgeSnapshot } from "./store";
import { textTerms } from "./terms";
import { RETRIEVAL, type KnowledgeBase, type KnowledgeItem } from "./types";

export interface KnowledgeHit {
  entry: KnowledgeItem;
  libraryName: string;
  score: number;
  /** How well the question and tags alone match. */
  headScore: number;
  /** How many query terms the question or tags hold. */
  headTerms: number;
  /** How many terms the query has. */
  queryTerms: number;
  referenceOnly: boolean;
}

export interface RetrieveOptions {
  libraries?: readonly KnowledgeBase[];
  minCoverage?: number;
  topK?: number;
}

// Tag separators count as spaces; the space also keeps question and tags apart.
const headText = (entry: KnowledgeItem) => entry.question + " " + entry.tags.replace(/[,，、;；]/g, " ");

export function retrieveKnowledge(
  query: string,
  libraryIds: readonly string[],
  { libraries = knowledgeSnapshot(), minCoverage = RETRIEVAL.minCoverage, topK = RETRIEVAL.topK }: RetrieveOptions = {},
): KnowledgeHit[] {
  if (libraryIds.length === 0 || query.trim() === "") return [];
  const candidates = libraries
    .filter((library) => libraryIds.includes(library.id))
    .flatMap((library) =>
      library.entries.map((entry) => ({
        entry,
        library,
        head: textTerms(headText(entry)),
        own: textTerms(entry.question),
        body: textTerms(entry.answer),
      })),
    );
  const queryTerms = [...textTerms(query)];
  if (queryTerms.length === 0 || candidates.length === 0) return [];

  const n = candidates.length;
  const weights = queryTerms.map((term) => {
    const d = candidates.filter((c) => c.head.has(term) || c.body.has(term)).length;
    return Math.log(1 + (n + 1) / (d + 1));
  });
  const total = weights.reduce((sum, w) => sum + w, 0);

  const hits: KnowledgeHit[] = candidates.map(({ entry, library, head, own, body }) => {
    let match = 0;
    let headSum = 0;
    let headTerms = 0;
    queryTerms.forEach((term, i) => {
      if (head.has(term)) {
        match += weights[i];
        headSum += weights[i];
        headTerms++;
      } else if (body.has(term)) {
        match += weights[i] / 2;
      }
    });
    const ownCoverage = own.size >= 3 ? [...own].filter((t) => queryTerms.includes(t)).length / own.size : 0;
    const ratio = (sum: number) => (total > 0 ? sum / total : 0);
    return {
      entry,
      libraryName: library.name,
      score: Math.max(ratio(match), ownCoverage),
      headScore: Math.max(ratio(headSum), ownCoverage),
      headTerms,
      queryTerms: queryTerms.length,
      referenceOnly: library.referenceOnly === true,
    };
  });
  // Array.prototype.sort is stable, so equal scores keep the stored order.
  return hits
    .filter((hit) => hit.score >= minCoverage)
    .sort((a, b) => b.score - a.score)
    .slice(0, topK);
}

/** A confident match from the user's own material: the answer the candidate prepared. */
export function isPreparedHit(hit: KnowledgeHit): boolean {
  return (
    !hit.referenceOnly &&
    hit.headScore >= RETRIEVAL.preparedThreshold &&
    hit.headTerms >= Math.min(2, hit.queryTerms)
  );
}

export function hasPreparedAnswer(question: string, libraryIds: readonly string[]): boolean {
  const [best] = retrieveKnowledge(question, libraryIds);
  return best !== undefined && isPreparedHit(best);
}

export type AnswerSource = { source: "prepared"; library: string } | { source: "related" } | { source: "ai" };

// Remembered per question and library selection; dropped whenever the list of libraries changes.
let sourcesFor: readonly KnowledgeBase[] | undefined;
const sources = new Map<string, AnswerSource>();

export function answerSource(question: string, libraryIds: readonly string[]): AnswerSource {
  const libraries = knowledgeSnapshot();
  if (sourcesFor !== libraries) {
    sources.clear();
    sourcesFor = libraries;
  }
  const key = JSON.stringify([question, libraryIds]);
  let source = sources.get(key);
  if (!source) {
    const [best] = retrieveKnowledge(question, libraryIds, { libraries });
    source = !best ? { source: "ai" } : isPreparedHit(best) ? { source: "prepared", library: best.libraryName } : { source: "related" };
    sources.set(key, source);
  }
  return source;
}
