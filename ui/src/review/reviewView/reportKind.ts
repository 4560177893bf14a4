import type { Conversation } from "../../history";
import type { AnalysisReport } from "..";
import type { ScoredReport } from "../scoredReview";
import { bilingual_text } from "../../base/i18n";
import { chatProvider } from "../../services/providers";

export function scoredOf(conversation: Conversation): ScoredReport | undefined {
  return conversation.review?.kind === "scored" ? (conversation.review as unknown as ScoredReport) : undefined;
}

export function analysisOf(conversation: Conversation): AnalysisReport | undefined {
  return conversation.review?.kind === "analysis" ? (conversation.review as unknown as AnalysisReport) : undefined;
}

export function providerLabel(provider: string): string {
  const label = chatProvider(provider)?.label;
  return label ? bilingual_text(label.zh, label.en) : provider;
}
