import { RUBRIC, RUBRIC_VERSION, scoreBand, type DimensionKey } from "../rubric";
import { locateQuote } from "./matching";
import type {
  EvidenceQuote,
  MainIssue,
  QuestionScore,
  ScoredDimension,
  ScoredQuestion,
  ScoredReport,
  ScoredSummary,
  ScoringItem,
} from "./types";

export interface ReportMeta {
  provider: string;
  model: string;
  createdAt: number;
  origin: number;
}

const roundHalfUp = (v: number) => Math.floor(v + 0.5);
const EVIDENCE_KEPT = 3;

function locatedEvidence(items: readonly ScoringItem[], verdicts: readonly QuestionScore[]) {
  const byIndex = new Map(items.map((i) => [i.index, i]));
  const found = new Map<DimensionKey, EvidenceQuote[]>(RUBRIC.map((d) => [d.key, []]));
  for (const verdict of verdicts) {
    const item = byIndex.get(verdict.index);
    if (!item) continue;
    for (const e of verdict.evidence) {
      const ts = locateQuote(e.quote, item.pair);
      if (ts !== undefined) found.get(e.dimension)!.push({ quote: e.quote, ts, questionIndex: item.index });
    }
  }
  return found;
}

function mainIssueOf(items: readonly ScoringItem[], summary: ScoredSummary): MainIssue | null {
  const verdict = summary.mainIssue;
  if (!verdict) return null;
  const listed = items.filter((i) => verdict.questionIndexes.includes(i.index));
  const candidates = listed.length > 0 ? listed : items;
  const evidence: EvidenceQuote[] = [];
  for (const quote of verdict.quotes) {
    for (const item of candidates) {
      const ts = locateQuote(quote, item.pair);
      if (ts !== undefined) {
        evidence.push({ quote, ts, questionIndex: item.index });
        break;
      }
    }
  }
  return { title: verdict.title, evidence: evidence.slice(0, EVIDENCE_KEPT), impact: verdict.impact, steps: verdict.steps };
}

/** Combines the per-question verdicts and the summary into the stored report. */
export function assembleScoredReport(
  items: readonly ScoringItem[],
  verdicts: readonly QuestionScore[],
  summary: ScoredSummary,
  meta: ReportMeta,
): ScoredReport {
  const usable = verdicts.filter((v) => !v.poorTranscript);
  const evidence = locatedEvidence(items, usable);

  const dimensions: ScoredDimension[] = RUBRIC.map((d) => {
    const mean = usable.length ? usable.reduce((sum, v) => sum + v.scores[d.key], 0) / usable.length : 0;
    let score = Math.min(d.max, Math.max(0, roundHalfUp(mean + summary.adjust[d.key])));
    const kept = evidence.get(d.key)!.slice(0, EVIDENCE_KEPT);
    const evidenceInsufficient = kept.length === 0;
    // Without a located quote a score rests on nothing the user said, so it may not rise far.
    if (evidenceInsufficient) score = Math.min(score, Math.floor(d.max * 0.6));
    return { key: d.key, label: d.zh, max: d.max, score, note: summary.dimensionNotes[d.key] ?? "", evidence: kept, evidenceInsufficient };
  });
  const overall = dimensions.reduce((sum, d) => sum + d.score, 0);

  const verdictOf = new Map(verdicts.map((v) => [v.index, v]));
  const questions: ScoredQuestion[] = items.map((item) => {
    const verdict = verdictOf.get(item.index);
    const analyzed = verdict !== undefined && !verdict.poorTranscript;
    const question: ScoredQuestion = {
      index: item.index,
      turnId: item.pair.question.turnId,
      question: item.pair.question.question,
      askedAt: item.pair.question.committedAt,
      answered: item.answerText !== "",
      analyzed,
      scores: analyzed ? { ...verdict.scores } : {},
      answerSummary: analyzed ? verdict.answerSummary : "",
      gap: analyzed ? verdict.gap : "",
      betterAnswer: analyzed ? verdict.betterAnswer : "",
      suggested: item.suggested,
    };
    if (verdict?.poorTranscript) question.poorTranscript = true;
    return question;
  });

  const answered = items.filter((i) => i.answerText !== "");
  // An answered question whose batch failed still counts: its answer was recorded fine.
  const usableAnswers = answered.filter((i) => !verdictOf.get(i.index)?.poorTranscript).length;
  const transcriptIncomplete = items.length > 0 && (items.length - usableAnswers) / items.length > 0.5;

  return {
    version: 1,
    kind: "scored",
    rubric: RUBRIC_VERSION,
    createdAt: meta.createdAt,
    provider: meta.provider,
    model: meta.model,
    questionCount: items.length,
    answeredCount: answered.length,
    origin: meta.origin,
    overall,
    band: scoreBand(overall),
    dimensions,
    summary: summary.summary,
    mainIssue: mainIssueOf(items, summary),
    alsoNoting: summary.alsoNoting,
    prepList: summary.prepList,
    questions,
    transcriptIncomplete,
  };
}
