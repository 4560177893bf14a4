import { downloadMarkdown } from "../reviewExport";
import { generateAnalysisReview } from "..";
import { generateScoredReview } from "../scoredReview";
import { readSecret } from "../../services/settings";

/** What the dialog reaches outside itself; tests replace the generators and the clipboard. */
export interface ReviewDeps {
  readSecret: (name: string) => string;
  generateScoredReview: typeof generateScoredReview;
  generateAnalysisReview: typeof generateAnalysisReview;
  randomUUID: () => string;
  writeClipboard: (text: string) => Promise<void>;
  download: (text: string, fileName: string) => void;
}

export const defaultReviewDeps: ReviewDeps = {
  readSecret,
  generateScoredReview,
  generateAnalysisReview,
  randomUUID: () => crypto.randomUUID(),
  writeClipboard: (text) => navigator.clipboard.writeText(text),
  download: downloadMarkdown,
};
