import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { sessionSpanLabel, type Conversation, type ReviewReport } from "../../history";
import { setUiLanguage } from "../../base/i18n";
import { loadKnowledge } from "../../knowledge";
import { analysisMarkdown } from "../reviewExport";
import type { ReviewDeps } from "./deps";
import { analysisReport, record, scoredReport } from "./fixtures.testutil";
import { ReviewDialog } from "./ReviewDialog";

const PROFILE = { resume: "", jobDescription: "", projectNotes: "" };

interface Call {
  kind: "scored" | "analysis";
  options: {
    model: string;
    apiKey: string;
    headers?: Record<string, string>;
    signal?: AbortSignal;
    onProgress?: (d: number, t: number) => void;
  };
  resolve: (r: unknown) => void;
  reject: (e: unknown) => void;
}

function fakeDeps(secret = "sk-test") {
  const calls: Call[] = [];
  const generator = (kind: Call["kind"]) =>
    vi.fn((_c: unknown, options: Call["options"]) => new Promise((resolve, reject) => calls.push({ kind, options, resolve, reject })));
  const deps = {
    readSecret: vi.fn(() => secret),
    generateScoredReview: generator("scored"),
    generateAnalysisReview: generator("analysis"),
    randomUUID: () => "uuid-1",
    writeClipboard: vi.fn(async () => {}),
    download: vi.fn(),
  };
  return { deps: deps as unknown as ReviewDeps & typeof deps, calls };
}

let view: Mounted | undefined;
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.useRealTimers();
});
// The save controls inside the reports read the libraries; load them before any render.
beforeAll(() => loadKnowledge());
beforeEach(() => setUiLanguage("en"));

const text = (id: string) => view?.byTestId(id)?.textContent ?? null;
const flush = () => act(async () => {});

function show(
  conversation: Conversation,
  deps: ReviewDeps,
  extra: { provider?: string; onSaved?: (id: string, r: ReviewReport) => void; onClose?: () => void } = {},
) {
  const props = {
    onClose: extra.onClose ?? (() => {}),
    provider: extra.provider ?? "deepseek",
    model: "deepseek-chat",
    profile: PROFILE,
    onSaved: extra.onSaved ?? (() => {}),
    deps,
  };
  view = mount(<ReviewDialog conversation={conversation} {...props} />);
  return (next: Conversation | null) => view!.render(<ReviewDialog conversation={next} {...props} />);
}

describe("ReviewDialog generation", () => {
  it("offers a scored review over an analysis report and replaces it after generating", async () => {
    const { deps, calls } = fakeDeps();
    const saved: Array<[string, ReviewReport]> = [];
    const rerender = show(record(2, true, analysisReport(2)), deps, { onSaved: (id, r) => saved.push([id, r]) });
    expect(text("review-title")).toBe("Interview review");
    expect(view!.byTestId("scored-banner")).not.toBeNull();

    click(view!.byTestId("generate-scored"));
    expect(calls.map((c) => c.kind)).toEqual(["scored"]);
    expect(text("progress-text")).toBe("Summarizing"); // 0 of 1: nothing but the summary left

    act(() => calls[0].options.onProgress?.(3, 7));
    expect(text("progress-text")).toBe("Analyzing questions (3 / 6)");
    expect(view!.byTestId("progress-bar")!.style.width).toBe(`${(3 / 7) * 100}%`);
    act(() => calls[0].options.onProgress?.(6, 7));
    expect(text("progress-text")).toBe("Summarizing");
    expect(view!.byTestId("review-regenerate")).toBeNull(); // no footer while running

    const report = scoredReport();
    await act(async () => calls[0].resolve(report));
    expect(saved).toEqual([["conv-1", report]]);
    expect(view!.byTestId("review-running")).toBeNull();

    rerender(record(2, true, report));
    expect(view!.byTestId("scored-report")).not.toBeNull();
    expect(view!.byTestId("analysis-report")).toBeNull();
    expect(text("review-title")).toBe("Interview review (scored)");
  });

  it.each([
    { lang: "zh" as const, batches: "正在逐题分析（3 / 6）", summary: "正在汇总" },
    { lang: "en" as const, batches: "Analyzing questions (3 / 6)", summary: "Summarizing" },
  ])("words the progress in $lang", ({ lang, batches, summary }) => {
    setUiLanguage(lang);
    const { deps, calls } = fakeDeps();
    show(record(2, false), deps);
    click(view!.byTestId("review-generate"));
    act(() => calls[0].options.onProgress?.(3, 7));
    expect(text("progress-text")).toBe(batches);
    act(() => calls[0].options.onProgress?.(6, 7));
    expect(text("progress-text")).toBe(summary);
  });

  it.each([
    { answers: true, provider: "zorv", kind: "scored", model: "zorv-review", headers: { "x-zorv-review-id": "uuid-1" } },
    { answers: true, provider: "deepseek", kind: "scored", model: "deepseek-chat", headers: undefined },
    { answers: false, provider: "zorv", kind: "analysis", model: "deepseek-chat", headers: undefined },
  ])("picks the generator by recorded answers ($provider, answers $answers)", ({ answers, provider, kind, model, headers }) => {
    const { deps, calls } = fakeDeps();
    show(record(2, answers), deps, { provider });
    click(view!.byTestId("review-generate"));
    expect(calls).toHaveLength(1);
    expect(calls[0].kind).toBe(kind);
    expect(calls[0].options.model).toBe(model);
    expect(calls[0].options.apiKey).toBe("sk-test");
    expect(calls[0].options.headers).toEqual(headers);
  });

  it.each([
    { provider: "deepseek", message: "No API key for DeepSeek yet" },
    { provider: "zorv", message: "Please sign in to your Zorv Cloud account first" },
  ])("reports a missing key for $provider before any request", ({ provider, message }) => {
    const { deps, calls } = fakeDeps("");
    show(record(2, false), deps, { provider });
    click(view!.byTestId("review-generate"));
    expect(text("review-error")).toBe(message);
    expect(calls).toHaveLength(0);
  });

  it("shows a failure under the report it keeps", async () => {
    const { deps, calls } = fakeDeps();
    show(record(2, false, analysisReport(2)), deps);
    click(view!.byTestId("review-regenerate"));
    await act(async () => calls[0].reject(new Error("Analysis failed")));
    expect(text("review-error")).toBe("Analysis failed");
    expect(view!.byTestId("analysis-report")).not.toBeNull();
  });

  it("cancelling ends the run quietly, even when the generator then rejects", async () => {
    const { deps, calls } = fakeDeps();
    const saved = vi.fn();
    show(record(2, false), deps, { onSaved: saved });
    click(view!.byTestId("review-generate"));
    click(view!.byTestId("review-cancel"));
    expect(calls[0].options.signal?.aborted).toBe(true);
    await act(async () => calls[0].reject(new DOMException("aborted", "AbortError")));
    expect(view!.byTestId("review-error")).toBeNull();
    expect(view!.byTestId("review-intro")).not.toBeNull();
    expect(saved).not.toHaveBeenCalled();
  });

  it("a change of record cancels the running generation and drops its late report", async () => {
    const { deps, calls } = fakeDeps();
    const saved = vi.fn();
    const rerender = show(record(2, false), deps, { onSaved: saved });
    click(view!.byTestId("review-generate"));
    rerender(record(3, false, undefined, "conv-2"));
    expect(calls[0].options.signal?.aborted).toBe(true);
    expect(view!.byTestId("review-running")).toBeNull();
    await act(async () => calls[0].resolve(analysisReport(2)));
    expect(saved).not.toHaveBeenCalled();
  });
});

describe("ReviewDialog views", () => {
  it("counts questions added since an analysis report", () => {
    const { deps } = fakeDeps();
    show(record(6, false, analysisReport(4)), deps);
    expect(text("newer-questions")).toBe(" 2 more questions since this report; you can regenerate it.");
  });

  it("names the missing profile material before an analysis review", () => {
    const { deps } = fakeDeps();
    show(record(2, false), deps);
    expect(text("review-title")).toBe("Interview review");
    expect(view!.byTestId("no-material")).not.toBeNull();
    expect(text("review-subtitle")).toBe(`${sessionSpanLabel(record(2, false))} · 2 questions`);
  });

  it("shows the paired transcript under the Q&A tab, without the export footer", () => {
    const { deps } = fakeDeps();
    show(record(2, true, scoredReport()), deps);
    click(view!.byTestId("tab-qa"));
    const cards = view!.all('[data-testid="qa-card"]');
    expect(cards).toHaveLength(2);
    expect(cards[0].textContent).toContain("Q100:05");
    expect(cards[0].textContent).toContain("Me 00:10 my answer 1");
    expect(view!.byTestId("review-regenerate")).toBeNull();
    click(view!.byTestId("tab-report"));
    expect(view!.byTestId("scored-report")).not.toBeNull();
  });

  it("shows the scored report's cards by their state", () => {
    const { deps } = fakeDeps();
    show(record(2, true, scoredReport()), deps);
    const cards = view!.all('[data-testid="scored-question"]');
    expect(cards[0].textContent).toContain("35 / 100 · 00:05");
    expect(cards[0].textContent).toContain("Better\nanswer");
    expect(cards[1].textContent).toContain('See it under "Q&A".');
    expect(view!.container.querySelector('[role="meter"]')!.getAttribute("aria-label")).toBe("Question Addressing 15 / 20");
    expect(text("band-chip")).toBe("Pass");
  });
});

describe("ReviewDialog export and closing", () => {
  it("copies the Markdown with a check mark for 1500 ms", async () => {
    vi.useFakeTimers();
    const { deps } = fakeDeps();
    const conversation = record(2, false, analysisReport(2));
    show(conversation, deps);
    click(view!.byTestId("review-copy"));
    await flush();
    expect(deps.writeClipboard).toHaveBeenCalledWith(analysisMarkdown(analysisReport(2), sessionSpanLabel(conversation)));
    expect(view!.byTestId("copied-mark")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1500));
    expect(view!.byTestId("copied-mark")).toBeNull();
    expect(deps.download).not.toHaveBeenCalled();
  });

  it("downloads when the clipboard refuses, and on request", async () => {
    const { deps } = fakeDeps();
    deps.writeClipboard.mockRejectedValueOnce(new Error("denied"));
    const conversation = record(2, false, analysisReport(2));
    show(conversation, deps);
    click(view!.byTestId("review-copy"));
    await flush();
    const label = sessionSpanLabel(conversation);
    const fileName = `zorv-review-${label.slice(0, 16).replace(/[ :]/g, "-")}.md`;
    expect(deps.download).toHaveBeenCalledWith(analysisMarkdown(analysisReport(2), label), fileName);
    expect(view!.byTestId("copied-mark")).toBeNull();
    click(view!.byTestId("review-download"));
    expect(deps.download).toHaveBeenCalledTimes(2);
  });

  it("Escape closes only the dialog; a backdrop click closes it, a click inside does not", () => {
    const { deps } = fakeDeps();
    const onClose = vi.fn();
    const other = vi.fn();
    window.addEventListener("keydown", other);
    document.addEventListener("keydown", other);
    try {
      show(record(2, false), deps, { onClose });
      act(() => {
        document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
      });
      expect(onClose).toHaveBeenCalledTimes(1);
      expect(other).not.toHaveBeenCalled();
      click(view!.byTestId("review-dialog"));
      expect(onClose).toHaveBeenCalledTimes(1);
      click(view!.byTestId("review-backdrop"));
      expect(onClose).toHaveBeenCalledTimes(2);
    } finally {
      window.removeEventListener("keydown", other);
      document.removeEventListener("keydown", other);
    }
  });
});
