import { useCallback, useEffect, useRef, useState } from "react";
import { hasMyAnswers, type Conversation, type ReviewReport } from "../../history";
import { bilingual_text } from "../../base/i18n";
import type { ProfileMaterial } from "..";
import { CLOUD_REVIEW_MODEL, REVIEW_ID_HEADER } from "../scoredReview";
import type { ReviewDeps } from "./deps";
import { providerLabel } from "./reportKind";

export const CLOUD_PROVIDER = "zorv";

export type RunState = { status: "idle" } | { status: "running"; done: number; total: number } | { status: "error"; message: string };

export interface ReviewRunInput {
  conversation: Conversation | null;
  provider: string;
  model: string;
  profile: ProfileMaterial;
  onSaved: (id: string, report: ReviewReport) => void;
  deps: ReviewDeps;
}

function missingKeyMessage(provider: string): string {
  if (provider === CLOUD_PROVIDER) return bilingual_text("请先登录 Zorv 云账号", "Please sign in to your Zorv Cloud account first");
  const label = providerLabel(provider);
  return bilingual_text(`还没有配置 ${label} 的 API Key`, `No API key for ${label} yet`);
}

/** One review generation at a time for the shown record; a new record or unmount cancels it. */
export function useReviewRun({ conversation, provider, model, profile, onSaved, deps }: ReviewRunInput) {
  const [state, setState] = useState<RunState>({ status: "idle" });
  const running = useRef<AbortController | null>(null);
  const id = conversation?.id;

  const cancel = useCallback(() => {
    running.current?.abort();
    running.current = null;
    setState({ status: "idle" });
  }, []);

  useEffect(() => {
    setState({ status: "idle" });
    return () => {
      running.current?.abort();
      running.current = null;
    };
  }, [id]);

  const generate = useCallback(async () => {
    if (!conversation) return;
    const apiKey = deps.readSecret(provider);
    if (!apiKey) {
      setState({ status: "error", message: missingKeyMessage(provider) });
      return;
    }
    running.current?.abort();
    const controller = new AbortController();
    running.current = controller;
    const current = () => running.current === controller;
    setState({ status: "running", done: 0, total: 1 });
    const onProgress = (done: number, total: number) => {
      if (current()) setState({ status: "running", done, total });
    };
    const common = { provider, apiKey, profile, signal: controller.signal, onProgress };
    try {
      const report = hasMyAnswers(conversation)
        ? await deps.generateScoredReview(conversation, {
            ...common,
            model: provider === CLOUD_PROVIDER ? CLOUD_REVIEW_MODEL : model,
            headers: provider === CLOUD_PROVIDER ? { [REVIEW_ID_HEADER]: deps.randomUUID() } : undefined,
          })
        : await deps.generateAnalysisReview(conversation, { ...common, model });
      if (!current()) return;
      running.current = null;
      onSaved(conversation.id, report as unknown as ReviewReport);
      setState({ status: "idle" });
    } catch (error) {
      if (!current() || controller.signal.aborted) return;
      running.current = null;
      setState({ status: "error", message: error instanceof Error ? error.message : String(error) });
    }
  }, [conversation, provider, model, profile, onSaved, deps]);

  return { state, generate, cancel };
}
