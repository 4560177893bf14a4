// Reading a record's transcript: telling the user's own answers from the other party's voice
// leaking into the microphone, and pairing questions with the answers given to them.
import type { QuestionLogEntry, TranscriptEntry } from "./types";

export const ECHO_WINDOW_MS = 800;
export const ECHO_PAIR_SIMILARITY = 0.6;
export const ECHO_CONTAINMENT = 0.75;
/** An answer may start this long before its question was committed. */
export const ANSWER_LEAD_MS = 1500;
/** Remote pieces closer than this belong to one utterance. */
export const FOLLOW_UP_GAP_MS = 2000;

/** Lower case; every run of non-letters/non-digits (any script) becomes one blank. */
export function normalizeForMatch(text: string): string {
  return text
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, " ")
    .trim();
}

function bigrams(text: string): Map<string, number> {
  const chars = Array.from(normalizeForMatch(text).replace(/ /g, ""));
  const counts = new Map<string, number>();
  for (let i = 0; i + 1 < chars.length; i++) {
    const pair = chars[i] + chars[i + 1];
    counts.set(pair, (counts.get(pair) ?? 0) + 1);
  }
  return counts;
}

function total(counts: Map<string, number>): number {
  let sum = 0;
  for (const n of counts.values()) sum += n;
  return sum;
}

function overlap(a: Map<string, number>, b: Map<string, number>): number {
  let sum = 0;
  for (const [pair, n] of a) sum += Math.min(n, b.get(pair) ?? 0);
  return sum;
}

/** Dice coefficient over character bigrams of the normalised texts. */
export function bigramSimilarity(a: string, b: string): number {
  const ga = bigrams(a);
  const gb = bigrams(b);
  const sum = total(ga) + total(gb);
  if (sum === 0) {
    const na = normalizeForMatch(a);
    return na !== "" && na === normalizeForMatch(b) ? 1 : 0;
  }
  return (2 * overlap(ga, gb)) / sum;
}

/** Whether a "self" entry is the other party's voice picked up by the microphone. */
export function isEcho(entry: TranscriptEntry, all: readonly TranscriptEntry[]): boolean {
  const candidates = all.filter(
    (r) => r.source === "remote" && r.tsStart <= entry.tsEnd + ECHO_WINDOW_MS && entry.tsStart <= r.tsEnd + ECHO_WINDOW_MS,
  );
  if (candidates.length === 0) return false;
  if (candidates.some((r) => bigramSimilarity(entry.text, r.text) >= ECHO_PAIR_SIMILARITY)) return true;
  const own = bigrams(entry.text);
  const ownTotal = total(own);
  if (ownTotal === 0) return false;
  const joined = bigrams(candidates.map((r) => r.text).join(" "));
  return overlap(own, joined) / ownTotal >= ECHO_CONTAINMENT;
}

/** Non-blank entries sorted by start, without the microphone's echoes. */
export function cleanTranscript(entries: readonly TranscriptEntry[]): TranscriptEntry[] {
  const sorted = entries.filter((e) => e.text.trim() !== "").sort((a, b) => a.tsStart - b.tsStart);
  return sorted.filter((e) => e.source !== "self" || !isEcho(e, sorted));
}

export function hasSelfSpeech(entries: readonly TranscriptEntry[]): boolean {
  return cleanTranscript(entries).some((e) => e.source === "self");
}

export interface QuestionAnswerPair {
  question: QuestionLogEntry;
  /** The user's own entries. */
  answer: TranscriptEntry[];
  /** The other party's entries after the question. */
  followUps: TranscriptEntry[];
}

/** Start of the utterance that led to a question committed at `committedAt`. */
function utteranceStart(clean: readonly TranscriptEntry[], committedAt: number): number {
  let index = -1;
  for (let i = 0; i < clean.length; i++) {
    if (clean[i].source === "remote" && clean[i].tsStart <= committedAt) index = i;
  }
  if (index < 0) return committedAt;
  let start = clean[index].tsStart;
  for (let i = index - 1; i >= 0; i--) {
    const prev = clean[i];
    if (prev.source !== "remote" || start - prev.tsEnd > FOLLOW_UP_GAP_MS) break;
    start = prev.tsStart;
  }
  return start;
}

export function pairQuestionsWithAnswers(
  transcript: readonly TranscriptEntry[],
  questionLog: readonly QuestionLogEntry[],
): QuestionAnswerPair[] {
  const clean = cleanTranscript(transcript);
  const questions = questionLog.filter((q) => !q.ignored).sort((a, b) => a.committedAt - b.committedAt);
  return questions.map((question, i) => {
    const next = questions[i + 1];
    const from = question.committedAt - ANSWER_LEAD_MS;
    const to = next ? next.committedAt - ANSWER_LEAD_MS : Infinity;
    const followUpEnd = next ? utteranceStart(clean, next.committedAt) : Infinity;
    return {
      question,
      answer: clean.filter((e) => e.source === "self" && e.tsStart >= from && e.tsStart < to),
      followUps: clean.filter((e) => e.source === "remote" && e.tsStart >= question.committedAt && e.tsStart < followUpEnd),
    };
  });
}
