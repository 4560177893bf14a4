import { storeReview } from "../history";
import type { ReviewReport } from "./analysisTypes";

/** Saves a finished report as the conversation's review, replacing any earlier one. */
export function storeReviewReport(
  conversationId: string,
  report: ReviewReport,
  store: (id: string, review: { [key: string]: unknown }) => void = storeReview,
): void {
  store(conversationId, { ...report });
}
