// Term-weighted matching of a question against the entries of the selected libraries.
import { knowledgeSnapshot } from "./store";
import { IN_BODY, IN_HEAD, IN_OWN, libraryIndex } from "./libraryIndex";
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

export function retrieveKnowledge(
  query: string,
  libraryIds: readonly string[],
  { libraries = knowledgeSnapshot(), minCoverage = RETRIEVAL.minCoverage, topK = RETRIEVAL.topK }: RetrieveOptions = {},
): KnowledgeHit[] {
  if (libraryIds.length === 0 || query.trim() === "") return [];
  const selected = libraries.filter((library) => libraryIds.includes(library.id));
  const indexes = selected.map(libraryIndex);
  const n = indexes.reduce((sum, index) => sum + index.entries.length, 0);
  const queryTerms = [...textTerms(query)];
  if (queryTerms.length === 0 || n === 0) return [];

  // Candidates are every entry of the selected libraries in stored order; `first[k]` is where
  // library k's entries begin. The sums come from the postings of the query terms alone.
  const first: number[] = [];
  let offset = 0;
  for (const index of indexes) {
    first.push(offset);
    offset += index.entries.length;
  }
  const weights = queryTerms.map((term) => {
    const d = indexes.reduce((sum, index) => sum + (index.postings.get(term)?.length ?? 0), 0);
    return Math.log(1 + (n + 1) / (d + 1));
  });
  const total = weights.reduce((sum, w) => sum + w, 0);

  const match = new Float64Array(n);
  const headSum = new Float64Array(n);
  const headTerms = new Uint32Array(n);
  const ownHits = new Uint32Array(n);
  queryTerms.forEach((term, i) => {
    indexes.forEach((index, k) => {
      for (const posting of index.postings.get(term) ?? []) {
        const at = first[k] + Math.floor(posting / 8);
        if (posting & IN_HEAD) {
          match[at] += weights[i];
          headSum[at] += weights[i];
          headTerms[at]++;
        } else if (posting & IN_BODY) {
          match[at] += weights[i] / 2;
        }
        if (posting & IN_OWN) ownHits[at]++;
      }
    });
  });

  const ratio = (sum: number) => (total > 0 ? sum / total : 0);
  const hits: KnowledgeHit[] = [];
  indexes.forEach((index, k) => {
    const library = selected[k];
    index.ownSizes.forEach((ownSize, position) => {
      const at = first[k] + position;
      const ownCoverage = ownSize >= 3 ? ownHits[at] / ownSize : 0;
      const score = Math.max(ratio(match[at]), ownCoverage);
      if (!(score >= minCoverage)) return;
      hits.push({
        entry: library.entries[position],
        libraryName: library.name,
        score,
        headScore: Math.max(ratio(headSum[at]), ownCoverage),
        headTerms: headTerms[at],
        queryTerms: queryTerms.length,
        referenceOnly: library.referenceOnly === true,
      });
    });
  });
  // Array.prototype.sort is stable, so equal scores keep the stored order.
  return hits.sort((a, b) => b.score - a.score).slice(0, topK);
}

/** A confident match from the user's own material: the answer the candidate prepared. */
export function isPreparedHit(hit: KnowledgeHit): boolean {
  return !hit.referenceOnly && hit.headScore >= RETRIEVAL.preparedThreshold && hit.headTerms >= Math.min(2, hit.queryTerms);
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
