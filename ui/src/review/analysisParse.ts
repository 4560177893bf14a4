// Reading the analysis review's replies. Anything the model got wrong in a way that would show
// as an empty card makes the reply unparseable, so the retry gets a chance; smaller faults are
// mended to safe values.
import { cleanList, cleanText, extractJsonObject } from "./clean";
import { isAnalysisQuestionKind, type AnalysisSummary, type AnalyzedQuestion, type Difficulty } from "./analysisTypes";
import type { QuestionPair } from "./pairs";

type Item = Record<string, unknown>;

export function parseBatchReply(text: string, pairs: readonly QuestionPair[]): AnalyzedQuestion[] | undefined {
  const items = extractJsonObject(text)?.items;
  if (!Array.isArray(items)) return undefined;
  const byIndex = new Map<number, Item>();
  for (const item of items) {
    if (item !== null && typeof item === "object" && typeof (item as Item).index === "number") {
      byIndex.set((item as Item).index as number, item as Item);
    }
  }
  const result: AnalyzedQuestion[] = [];
  for (const pair of pairs) {
    const item = byIndex.get(pair.index);
    if (!item) return undefined;
    const keyPoints = cleanList(item.key_points, 3);
    const intent = cleanText(item.intent, 200);
    if (keyPoints.length === 0 || !intent) return undefined;
    result.push({
      index: pair.index,
      question: pair.question,
      kind: isAnalysisQuestionKind(item.kind) ? item.kind : "other",
      difficulty: readDifficulty(item.difficulty),
      intent,
      keyPoints,
      followUps: cleanList(item.follow_ups, 2),
      resumeEvidence: cleanText(item.resume_evidence, 200),
      gap: cleanText(item.gap, 200),
      analyzed: true,
    });
  }
  return result;
}

function readDifficulty(value: unknown): Difficulty {
  const n = typeof value === "number" ? value : typeof value === "string" && value.trim() ? Number(value) : NaN;
  return n === 1 || n === 3 ? n : 2;
}

export function parseSummaryReply(text: string, hasJobDescription: boolean): AnalysisSummary | undefined {
  const reply = extractJsonObject(text);
  if (!reply) return undefined;
  const overview = cleanText(reply.overview, 600);
  const prepList = cleanList(reply.prep_list, 5);
  if (!overview || prepList.length === 0) return undefined;
  return {
    overview,
    focusAreas: cleanList(reply.focus_areas, 4),
    // Without a JD there is nothing to cover; whatever the model claims here is invented.
    jdCovered: hasJobDescription ? cleanList(reply.jd_covered, 6) : [],
    jdNotCovered: hasJobDescription ? cleanList(reply.jd_not_covered, 6) : [],
    prepList,
    materialGaps: cleanList(reply.material_gaps, 3),
  };
}
