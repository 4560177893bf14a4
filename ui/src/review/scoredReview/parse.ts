// Reading the model's JSON replies into verdicts; undefined means "unparseable, try again".
import { cleanList, cleanText, extractJsonObject } from "..";
import { RUBRIC, type DimensionKey } from "../rubric";
import type { MainIssueVerdict, Notes, QuestionScore, ScoredSummary, Scores, ScoringItem } from "./types";

type Json = Record<string, unknown>;

function isObject(value: unknown): value is Json {
  return value !== null && typeof value === "object" && !Array.isArray(value);
}

/** A JSON number, or a string holding one; anything else is NaN. */
function asNumber(value: unknown): number {
  if (typeof value === "number") return value;
  if (typeof value === "string" && value.trim() !== "") return Number(value);
  return NaN;
}

const roundHalfUp = (v: number) => Math.floor(v + 0.5);

const isDimension = (key: unknown): key is DimensionKey => RUBRIC.some((d) => d.key === key);

function notesOf(value: unknown, limit: number): Notes {
  const source = isObject(value) ? value : {};
  return Object.fromEntries(RUBRIC.map((d) => [d.key, cleanText(source[d.key], limit)])) as Notes;
}

function verdictOf(element: Json, index: number): QuestionScore | undefined {
  const raw = element.scores;
  if (!isObject(raw)) return undefined;
  const scores = {} as Scores;
  for (const d of RUBRIC) {
    const v = asNumber(raw[d.key]);
    if (!Number.isFinite(v)) return undefined;
    scores[d.key] = Math.min(d.max, Math.max(0, roundHalfUp(v)));
  }
  const evidence = (Array.isArray(element.evidence) ? element.evidence : [])
    .filter((e): e is Json => isObject(e) && isDimension(e.dimension) && typeof e.quote === "string")
    .map((e) => ({ dimension: e.dimension as DimensionKey, quote: cleanText(e.quote, 400) }))
    .slice(0, 6);
  return {
    index,
    scores,
    notes: notesOf(element.notes, 120),
    evidence,
    answerSummary: cleanText(element.answer_summary, 200),
    gap: cleanText(element.gap, 200),
    betterAnswer: cleanText(element.better_answer, 1200),
    poorTranscript: element.transcript_quality === "poor",
  };
}

/** The verdicts for every item of a batch, or undefined when any of them is missing or malformed. */
export function parseScoredBatch(text: string, items: readonly ScoringItem[]): QuestionScore[] | undefined {
  const reply = extractJsonObject(text);
  const elements = Array.isArray(reply?.items) ? reply.items.filter(isObject) : [];
  const verdicts: QuestionScore[] = [];
  for (const item of items) {
    const element = elements.find((e) => asNumber(e.index) === item.index);
    const verdict = element && verdictOf(element, item.index);
    if (!verdict) return undefined;
    verdicts.push(verdict);
  }
  return verdicts;
}

function mainIssueOf(value: unknown): MainIssueVerdict | null {
  if (!isObject(value)) return null;
  const title = cleanText(value.title, 80);
  if (title === "") return null;
  return {
    title,
    questionIndexes: (Array.isArray(value.question_indexes) ? value.question_indexes : []).map(asNumber).filter((n) => Number.isInteger(n)),
    quotes: (Array.isArray(value.evidence_quotes) ? value.evidence_quotes : []).map((q) => cleanText(q, 400)).filter((q) => q !== ""),
    impact: cleanText(value.impact, 200),
    steps: cleanList(value.steps, 3),
  };
}

export function parseScoredSummary(text: string): ScoredSummary | undefined {
  const reply = extractJsonObject(text);
  if (!reply) return undefined;
  const summary = cleanText(reply.summary, 800);
  const prepList = cleanList(reply.prep_list, 5);
  if (summary === "" || prepList.length === 0) return undefined;
  const rawAdjust = isObject(reply.adjust) ? reply.adjust : {};
  const adjust = {} as Scores;
  for (const d of RUBRIC) {
    const v = roundHalfUp(asNumber(rawAdjust[d.key]));
    adjust[d.key] = Number.isFinite(v) ? Math.min(2, Math.max(-2, v)) : 0;
  }
  return {
    dimensionNotes: notesOf(reply.dimension_notes, 160),
    adjust,
    summary,
    mainIssue: mainIssueOf(reply.main_issue),
    alsoNoting: cleanList(reply.also_noting, 3),
    prepList,
  };
}
