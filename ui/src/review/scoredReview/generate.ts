import { bilingual_text } from "../../base/i18n";
import { isOutOfCloudTime } from "../../services/cloud";
import { isAbortError } from "../../services/providers";
import type { Conversation } from "../../history";
import { assembleScoredReport } from "./assemble";
import { buildItems } from "./items";
import { looksLikePoorTranscript } from "./matching";
import { parseScoredBatch, parseScoredSummary } from "./parse";
import { batchUserText, scoringPrompt, summaryPrompt, summaryUserText } from "./prompts";
import { RUBRIC } from "../rubric";
import {
  profileBlock,
  reviewCall,
  reviewConcurrency,
  reviewSummary,
  runLimited,
  withCause,
  withReviewRetry,
  type ProfileMaterial,
  type ReviewCallOptions,
} from "..";
import type { Notes, QuestionScore, ScoredReport, Scores, ScoringItem } from "./types";

export const CLOUD_PROVIDER = "zorv";
export const CLOUD_REVIEW_MODEL = "zorv-review";
export const REVIEW_ID_HEADER = "x-zorv-review-id";

export interface ScoredReviewOptions extends ReviewCallOptions {
  profile: ProfileMaterial;
  onProgress?: (done: number, total: number) => void;
  /** Clock and id source; tests fix them. */
  now?: () => number;
  randomUUID?: () => string;
}

const BATCH_SIZE = 2;
const BATCH_TOKENS = 2500;
const SUMMARY_TOKENS = 2000;

function endsReview(error: unknown, signal?: AbortSignal): boolean {
  if (signal?.aborted || isAbortError(error)) return true;
  const message = error instanceof Error ? error.message : String(error);
  // No time left on the cloud ends the review rather than one batch.
  return isOutOfCloudTime(message);
}

function throwIfCancelled(signal?: AbortSignal): void {
  if (signal?.aborted) throw signal.reason ?? new DOMException("The operation was aborted.", "AbortError");
}

function emptyOf<T>(value: T): Record<string, T> {
  return Object.fromEntries(RUBRIC.map((d) => [d.key, value]));
}

function poorPlaceholder(index: number): QuestionScore {
  return {
    index,
    scores: emptyOf(0) as Scores,
    notes: emptyOf("") as Notes,
    evidence: [],
    answerSummary: "",
    gap: "",
    betterAnswer: "",
    poorTranscript: true,
  };
}

function chunks<T>(list: readonly T[], size: number): T[][] {
  const out: T[][] = [];
  for (let i = 0; i < list.length; i += size) out.push(list.slice(i, i + size));
  return out;
}

/** Grades the user's recorded answers; rejects with a message for the user, or with the cancellation. */
export async function generateScoredReview(conversation: Conversation, options: ScoredReviewOptions): Promise<ScoredReport> {
  const now = options.now ?? Date.now;
  const headers =
    options.headers ??
    (options.provider === CLOUD_PROVIDER ? { [REVIEW_ID_HEADER]: (options.randomUUID ?? (() => crypto.randomUUID()))() } : undefined);
  const call: ReviewCallOptions = { ...options, headers };

  const items = buildItems(conversation);
  const answered = items.filter((i) => i.answerText !== "");
  if (answered.length === 0) {
    throw new Error(
      bilingual_text("这场面试没有录到你的回答，无法评分", "None of your answers were recorded in this interview, so it can’t be scored"),
    );
  }
  const flagged = new Set(answered.filter(looksLikePoorTranscript).map((i) => i.index));
  const toScore = answered.filter((i) => !flagged.has(i.index));

  const profile = profileBlock(options.profile);
  const batches = chunks(toScore, BATCH_SIZE);
  const total = batches.length + 1;
  let done = 0;
  options.onProgress?.(0, total);

  let firstError: unknown;
  const system = scoringPrompt();
  const runBatch = async (batch: ScoringItem[]): Promise<QuestionScore[]> => {
    try {
      const verdicts = await withReviewRetry(
        call,
        `scored-${batch[0].index}`,
        () => reviewCall(call, system, batchUserText(profile, batch), BATCH_TOKENS),
        (text) => parseScoredBatch(text, batch),
      );
      return verdicts ?? [];
    } catch (error) {
      if (endsReview(error, options.signal)) throw error;
      firstError ??= error;
      return [];
    } finally {
      options.onProgress?.(++done, total);
    }
  };
  const results = await runLimited(
    batches.map((batch) => () => runBatch(batch)),
    reviewConcurrency(options.provider),
  );
  throwIfCancelled(options.signal);

  const scored = results.flat();
  if (toScore.length > 0 && scored.length === 0) {
    throw withCause(bilingual_text("评分失败，请稍后重试或换一个模型", "Scoring failed. Try again later or switch models"), firstError);
  }
  const verdicts = [...scored, ...[...flagged].map(poorPlaceholder)].sort((a, b) => a.index - b.index);
  if (verdicts.every((v) => v.poorTranscript)) {
    throw new Error(
      bilingual_text(
        "你的回答转写质量太差，无法评分。请检查麦克风（音量、是否选对设备），尽量戴耳机，然后再试一场。可以在「问答记录」里查看转写内容。",
        'Your answers were transcribed too poorly to score. Check your microphone (level, correct device), use headphones if you can, and try another session. You can see the transcript under "Q&A".',
      ),
    );
  }

  const summary = await reviewSummary(
    call,
    "scored-summary",
    () => reviewCall(call, summaryPrompt(), summaryUserText(profile, items, verdicts), SUMMARY_TOKENS),
    parseScoredSummary,
  );
  options.onProgress?.(++done, total);

  const transcript = conversation.transcript ?? [];
  const origin = transcript.length ? Math.min(...transcript.map((e) => e.tsStart)) : 0;
  return assembleScoredReport(items, verdicts, summary, {
    provider: options.provider,
    model: options.model,
    createdAt: now(),
    origin,
  });
}
