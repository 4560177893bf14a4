import { normalizeForMatch, type Conversation } from "..";
import { RUBRIC, RUBRIC_VERSION, dimensionLabel, type DimensionKey, type ScoreBand } from "../../review/rubric";

/** How many of the newest sessions count as "recent". */
export const RECENT_WINDOW = 3;
/** A dimension below this share of its maximum counts as weak. */
export const WEAK_THRESHOLD = 0.6;
export const ISSUE_SIMILARITY = 0.55;

export interface ScoredSession {
  conversationId: string;
  at: number;
  overall: number;
  band: ScoreBand;
  dims: Partial<Record<DimensionKey, { score: number; max: number }>>;
  mainIssue?: string;
  alsoNoting: string[];
  record: Conversation;
}

export interface DimensionTrend {
  key: DimensionKey;
  label: string;
  max: number;
  scores: number[];
  first: number;
  latest: number;
  change: number;
  latestPct: number;
  persistentlyWeak: boolean;
}

export interface RecurringIssue {
  label: string;
  sessions: number;
  asMain: number;
  lastSeen: number;
  conversationIds: string[];
}

export interface OverallSummary {
  count: number;
  latest: number;
  first: number;
  average: number;
  /** Mean of the last 3 minus the mean of the earlier ones; only with at least 4 sessions. */
  recentShift?: number;
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const isNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
const isDimensionKey = (v: unknown): v is DimensionKey => RUBRIC.some((d) => d.key === v);

/** The record's review as a comparable session, or nothing for basic reviews and other rubric versions. */
function toSession(record: Conversation): ScoredSession | undefined {
  const review = record.review;
  if (!isObject(review) || review.kind !== "scored" || review.rubric !== RUBRIC_VERSION) return undefined;
  const dims: ScoredSession["dims"] = {};
  for (const d of Array.isArray(review.dimensions) ? review.dimensions : []) {
    if (isObject(d) && isDimensionKey(d.key) && isNumber(d.score) && isNumber(d.max)) {
      dims[d.key] = { score: d.score, max: d.max };
    }
  }
  const mainTitle = isObject(review.mainIssue) && typeof review.mainIssue.title === "string" ? review.mainIssue.title : "";
  return {
    conversationId: record.id,
    at: record.createdAt,
    overall: isNumber(review.overall) ? review.overall : 0,
    band: review.band as ScoreBand,
    dims,
    mainIssue: mainTitle || undefined,
    alsoNoting: Array.isArray(review.alsoNoting) ? review.alsoNoting.filter((t): t is string => typeof t === "string") : [],
    record,
  };
}

/** Every record with a rubric-v1 scored review, oldest first. */
export function scoredSessions(conversations: readonly Conversation[]): ScoredSession[] {
  return conversations
    .map(toSession)
    .filter((s): s is ScoredSession => s !== undefined)
    .sort((a, b) => a.at - b.at);
}

const mean = (values: readonly number[]) => values.reduce((sum, v) => sum + v, 0) / values.length;

export function overallSummary(sessions: readonly ScoredSession[]): OverallSummary {
  const scores = sessions.map((s) => s.overall);
  const count = scores.length;
  if (count === 0) return { count, latest: 0, first: 0, average: 0 };
  const summary: OverallSummary = { count, latest: scores[count - 1], first: scores[0], average: Math.round(mean(scores)) };
  if (count > RECENT_WINDOW) {
    summary.recentShift = Math.round(mean(scores.slice(-RECENT_WINDOW)) - mean(scores.slice(0, -RECENT_WINDOW)));
  }
  return summary;
}

/** Weak in at least 2 of the last 3 sessions that scored the dimension at all. */
function isPersistentlyWeak(sessions: readonly ScoredSession[], key: DimensionKey, max: number): boolean {
  const recent = sessions
    .slice(-RECENT_WINDOW)
    .map((s) => s.dims[key]?.score)
    .filter(isNumber);
  return recent.length >= 2 && recent.filter((score) => score < WEAK_THRESHOLD * max).length >= 2;
}

export function dimensionTrends(sessions: readonly ScoredSession[]): DimensionTrend[] {
  return RUBRIC.map(({ key, max }) => {
    const scores = sessions.map((s) => s.dims[key]?.score ?? 0);
    const first = scores[0] ?? 0;
    const latest = scores[scores.length - 1] ?? 0;
    return {
      key,
      label: dimensionLabel(key),
      max,
      scores,
      first,
      latest,
      change: latest - first,
      latestPct: latest / max,
      persistentlyWeak: isPersistentlyWeak(sessions, key, max),
    };
  });
}

const STOP_CHARACTERS = new Set(Array.from("的了是在和与或也都很太没有不要把对就给让被从而且还又只"));
const STOP_WORDS = new Set("a an the and or of to in on for with is are was were be not no too your you".split(" "));
const HAS_KANA_OR_HAN = /[\u3040-\u30ff\u3400-\u9fff]/;

/** Han and kana count character by character (no word breaks there); other scripts word by word. */
export function issueKeywords(text: string): Set<string> {
  const keywords = new Set<string>();
  for (const piece of normalizeForMatch(text).split(" ")) {
    if (HAS_KANA_OR_HAN.test(piece)) {
      for (const ch of Array.from(piece)) if (!STOP_CHARACTERS.has(ch)) keywords.add(ch);
    } else if (piece !== "" && !STOP_WORDS.has(piece)) {
      keywords.add(piece);
    }
  }
  return keywords;
}

export function issueSimilarity(a: string, b: string): number {
  const ka = issueKeywords(a);
  const kb = issueKeywords(b);
  if (ka.size === 0 || kb.size === 0) return 0;
  let common = 0;
  for (const k of ka) if (kb.has(k)) common++;
  return (2 * common) / (ka.size + kb.size);
}

interface IssueGroup {
  label: string;
  texts: string[];
  sessions: Set<string>;
  mainSessions: Set<string>;
  lastSeen: number;
}

/** Issues named in at least 2 sessions, grouped by wording, labelled with their newest wording. */
export function recurringIssues(sessions: readonly ScoredSession[]): RecurringIssue[] {
  const groups: IssueGroup[] = [];
  for (const session of [...sessions].reverse()) {
    const items = [
      ...(session.mainIssue ? [{ text: session.mainIssue, main: true }] : []),
      ...session.alsoNoting.map((text) => ({ text, main: false })),
    ];
    for (const item of items) {
      let group = groups.find((g) => g.texts.some((t) => issueSimilarity(t, item.text) >= ISSUE_SIMILARITY));
      if (group) {
        group.texts.push(item.text);
      } else {
        group = { label: item.text, texts: [item.text], sessions: new Set(), mainSessions: new Set(), lastSeen: session.at };
        groups.push(group);
      }
      group.sessions.add(session.conversationId);
      if (item.main) group.mainSessions.add(session.conversationId);
    }
  }
  return groups
    .filter((g) => g.sessions.size >= 2)
    .map((g) => ({
      label: g.label,
      sessions: g.sessions.size,
      asMain: g.mainSessions.size,
      lastSeen: g.lastSeen,
      conversationIds: [...g.sessions],
    }))
    .sort((a, b) => b.sessions - a.sessions || b.asMain - a.asMain || b.lastSeen - a.lastSeen);
}
