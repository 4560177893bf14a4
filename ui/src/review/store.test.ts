import { describe, expect, it, vi } from "vitest";
import { storeReviewReport, type AnalysisReport } from ".";

describe("storeReviewReport", () => {
  it("hands the report to the history store under the conversation's id", () => {
    const store = vi.fn();
    const report = { version: 1, kind: "analysis", createdAt: 5, provider: "zorv", model: "m", questionCount: 0 } as AnalysisReport;
    storeReviewReport("conv-1", report, store);
    expect(store).toHaveBeenCalledWith("conv-1", report);
  });
});
