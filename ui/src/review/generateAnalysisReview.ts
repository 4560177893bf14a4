import type { Conversation } from "../history";
import { bilingual_text } from "../base/i18n";
import { analysisPrompt, batchUserText, summaryPrompt, summaryUserText } from "./analysisPrompts";
import { parseBatchReply, parseSummaryReply } from "./analysisParse";
import { notAnalyzedQuestion, type AnalysisReport, type AnalyzedQuestion } from "./analysisTypes";
import { pairMessages, type QuestionPair } from "./pairs";
import { reviewCall, reviewConcurrency, reviewSummary, runLimited, withReviewRetry, type StreamChatFn } from "./request";
import { profileBlock, withCause, type ProfileMaterial } from "./texts";

export interface AnalysisReviewOptions {
  provider: string;
  /** The current chat model, also with the hosted provider. */
  model: string;
  apiKey: string;
  profile: ProfileMaterial;
  signal?: AbortSignal;
  onProgress?: (done: number, total: number) => void;
  /** The chat client; tests pass a scripted one. */
  streamChat?: StreamChatFn;
}

const BATCH_SIZE = 2;
const MAX_TOKENS = 800;

export async function generateAnalysisReview(
  conversation: Pick<Conversation, "messages">,
  options: AnalysisReviewOptions,
): Promise<AnalysisReport> {
  const pairs = pairMessages(conversation);
  if (pairs.length === 0) {
    throw new Error(
      bilingual_text(
        "这场面试还没有记录到问题，无法生成报告",
        "No questions were recorded in this interview, so there is nothing to report",
      ),
    );
  }
  const profile = profileBlock(options.profile);
  const hasJobDescription = (options.profile.jobDescription ?? "").trim() !== "";
  const callOptions = {
    provider: options.provider,
    model: options.model,
    apiKey: options.apiKey,
    signal: options.signal,
    streamChat: options.streamChat,
  };
  const cancelled = () => options.signal?.aborted === true;

  const batches: QuestionPair[][] = [];
  for (let i = 0; i < pairs.length; i += BATCH_SIZE) batches.push(pairs.slice(i, i + BATCH_SIZE));
  const total = batches.length + 1;
  let done = 0;
  options.onProgress?.(done, total);

  let firstError: unknown;
  const system = analysisPrompt();
  const tasks = batches.map((batch) => async (): Promise<AnalyzedQuestion[]> => {
    let result: AnalyzedQuestion[] | undefined;
    try {
      result = await withReviewRetry(
        callOptions,
        `batch-${batch[0].index}`,
        () => reviewCall(callOptions, system, batchUserText(profile, batch), MAX_TOKENS),
        (text) => parseBatchReply(text, batch),
      );
    } catch (error) {
      if (cancelled()) throw error;
      if (firstError === undefined) firstError = error;
    }
    options.onProgress?.(++done, total);
    return result ?? batch.map(notAnalyzedQuestion);
  });
  const questions = (await runLimited(tasks, reviewConcurrency(options.provider))).flat();

  const analyzed = questions.filter((q) => q.analyzed);
  if (analyzed.length === 0) {
    throw withCause(bilingual_text("分析失败，请稍后重试或换一个模型", "Analysis failed. Try again later or switch models"), firstError);
  }

  const summary = await reviewSummary(
    callOptions,
    "summary",
    () => reviewCall(callOptions, summaryPrompt(), summaryUserText(profile, analyzed), MAX_TOKENS),
    (text) => parseSummaryReply(text, hasJobDescription),
  );
  options.onProgress?.(++done, total);

  return {
    version: 1,
    kind: "analysis",
    createdAt: Date.now(),
    provider: options.provider,
    model: options.model,
    questionCount: pairs.length,
    hasJobDescription,
    questions,
    summary,
  };
}
