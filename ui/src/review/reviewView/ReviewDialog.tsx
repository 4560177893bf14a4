import { Check, Copy, Download, Loader2, RefreshCw, X } from "lucide-react";
import { DIM, Dialog, DialogClose } from "../../base/lib";
import { useEffect, useRef, useState } from "react";
import { hasMyAnswers, questionCount, sessionSpanLabel, type Conversation, type ReviewReport } from "../../history";
import { bilingual_text, countLabel, localeDateTime, uiLocale, useUiLanguage } from "../../base/i18n";
import { analysisMarkdown, markdownFileName, scoredMarkdown } from "../reviewExport";
import type { ProfileMaterial } from "..";
import { AnalysisReportView } from "./AnalysisReportView";
import { defaultReviewDeps, type ReviewDeps } from "./deps";
import { analysisOf, providerLabel, scoredOf } from "./reportKind";
import { ScoredReportView } from "./ScoredReportView";
import { TranscriptQaView } from "./TranscriptQaView";
import { CLOUD_PROVIDER, useReviewRun, type RunState } from "./useReviewRun";

const COPIED_MS = 1500;

export interface ReviewDialogProps {
  conversation: Conversation | null;
  onClose: () => void;
  provider: string;
  model: string;
  profile: ProfileMaterial;
  onSaved: (id: string, report: ReviewReport) => void;
  /** Outside collaborators; the application leaves it out. */
  deps?: ReviewDeps;
}

function generatedLabel(ms: number): string {
  return localeDateTime(ms, uiLocale(), { hour12: false });
}

function Running({ state, onCancel }: { state: Extract<RunState, { status: "running" }>; onCancel: () => void }) {
  const { done, total } = state;
  const text =
    done < total - 1
      ? bilingual_text(`正在逐题分析（${done} / ${total - 1}）`, `Analyzing questions (${done} / ${total - 1})`)
      : bilingual_text("正在汇总", "Summarizing");
  return (
    <div data-testid="review-running" className="flex flex-col items-center gap-3 py-10 text-sm">
      <Loader2 className="animate-spin" size={22} />
      <div data-testid="progress-text">{text}</div>
      <div className="h-1.5 w-64 rounded bg-gray-500/20">
        <div
          data-testid="progress-bar"
          className="h-full rounded bg-sky-500"
          style={{ width: `${total > 0 ? Math.min(100, (done / total) * 100) : 0}%` }}
        />
      </div>
      <button type="button" data-testid="review-cancel" onClick={onCancel}>
        {bilingual_text("取消", "Cancel")}
      </button>
    </div>
  );
}

function Intro({
  scored,
  provider,
  noMaterial,
  onGenerate,
}: {
  scored: boolean;
  provider: string;
  noMaterial: boolean;
  onGenerate: () => void;
}) {
  const label = providerLabel(provider);
  return (
    <div data-testid="review-intro" className="space-y-2 py-6 text-sm">
      {scored ? (
        <>
          <p>
            {bilingual_text(
              "按固定的五个维度给你的实际回答打分（满分 100），指出最主要的一个问题和改进方法，并逐题给出更好的说法。每条结论都附你的原话。",
              "Scores your actual answers on five fixed dimensions (out of 100), points out the single biggest issue and how to fix it, and suggests a better answer for each question. Every finding quotes your own words.",
            )}
          </p>
          <p className="text-neutral-500">
            {bilingual_text(
              `使用当前的 AI 提供商（${label}），大约需要 30～60 秒。`,
              `Uses your current AI provider (${label}); takes about 30–60 seconds.`,
            )}
            {provider === CLOUD_PROVIDER &&
              bilingual_text("每份报告从 Zorv 云时长中扣除 5 分钟。", " Each report uses 5 minutes of Zorv Cloud time.")}
          </p>
        </>
      ) : (
        <>
          <p>
            {bilingual_text(
              "根据这场面试的问题和你的简历、JD，分析考察重点、每题的回答要点和可能的追问，并给出下一轮的准备清单。",
              "Based on the questions, your resume and the JD, analyzes what was tested, the key points and likely follow-ups for each question, and gives you a prep list for the next round.",
            )}
          </p>
          <p className="text-neutral-500">
            {bilingual_text(
              `使用当前的 AI 提供商（${label}），大约需要 20～40 秒。`,
              `Uses your current AI provider (${label}); takes about 20–40 seconds.`,
            )}
          </p>
          {noMaterial && (
            <p data-testid="no-material" className="text-amber-400">
              {bilingual_text(
                "还没有填写简历和 JD（设置 → 求职档案），复盘无法给出「可引用的经历」和 JD 对照。",
                "No resume or JD yet (Settings → Interview profile), so the report can’t suggest experience to cite or compare against the JD.",
              )}
            </p>
          )}
        </>
      )}
      <button type="button" data-testid="review-generate" onClick={onGenerate}>
        {bilingual_text("生成复盘", "Generate review")}
      </button>
    </div>
  );
}

export function ReviewDialog({ conversation, onClose, provider, model, profile, onSaved, deps = defaultReviewDeps }: ReviewDialogProps) {
  useUiLanguage();
  const { state, generate, cancel } = useReviewRun({ conversation, provider, model, profile, onSaved, deps });
  const [copied, setCopied] = useState(false);
  const [tab, setTab] = useState<"report" | "qa">("report");
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const id = conversation?.id;
  const open = conversation !== null;

  useEffect(() => {
    setCopied(false);
    setTab("report");
    clearTimeout(copiedTimer.current);
  }, [id]);
  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  if (!conversation) return null;

  const scored = scoredOf(conversation);
  const analysis = analysisOf(conversation);
  const withAnswers = hasMyAnswers(conversation);
  const hasReport = scored !== undefined || analysis !== undefined;
  const dateLabel = sessionSpanLabel(conversation);
  const count = questionCount(conversation);
  const createdAt = (scored ?? analysis)?.createdAt;
  const running = state.status === "running";

  const title =
    scored || (!hasReport && withAnswers)
      ? bilingual_text("面试复盘（评分）", "Interview review (scored)")
      : bilingual_text("面试复盘", "Interview review");
  const subtitle =
    `${dateLabel} · ${bilingual_text(`${count} 个问题`, countLabel(count, "question"))}` +
    (createdAt !== undefined ? bilingual_text(` · 生成于 ${generatedLabel(createdAt)}`, ` · generated ${generatedLabel(createdAt)}`) : "");

  const markdown = () => (scored ? scoredMarkdown(scored, dateLabel) : analysis ? analysisMarkdown(analysis, dateLabel) : "");
  const download = () => deps.download(markdown(), markdownFileName(dateLabel));
  const copy = async () => {
    const text = markdown();
    try {
      await deps.writeClipboard(text);
    } catch {
      deps.download(text, markdownFileName(dateLabel));
      return;
    }
    setCopied(true);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  const noMaterial = profile.resume.trim() === "" && profile.jobDescription.trim() === "";
  let body;
  if (tab === "qa") body = <TranscriptQaView conversation={conversation} />;
  else if (state.status === "running") body = <Running state={state} onCancel={cancel} />;
  else if (scored) body = <ScoredReportView report={scored} />;
  else if (analysis) {
    body = (
      <>
        {withAnswers && (
          <div
            data-testid="scored-banner"
            className="mb-3 flex items-center gap-3 rounded border border-sky-500/40 bg-sky-500/10 p-2 text-sm"
          >
            <span className="flex-1">
              {bilingual_text(
                "这场面试录到了你的回答，可以生成带评分的复盘。",
                "Your answers were recorded in this interview, so you can generate a scored review.",
              )}
            </span>
            <button type="button" data-testid="generate-scored" onClick={() => void generate()}>
              {bilingual_text("生成评分复盘", "Generate scored review")}
            </button>
          </div>
        )}
        <AnalysisReportView report={analysis} conversation={conversation} />
      </>
    );
  } else body = <Intro scored={withAnswers} provider={provider} noMaterial={noMaterial} onGenerate={() => void generate()} />;

  const tabButton = (value: "report" | "qa", label: string) => (
    <button
      type="button"
      role="tab"
      data-testid={`tab-${value}`}
      aria-selected={tab === value}
      className={tab === value ? "font-semibold underline" : "text-neutral-500"}
      onClick={() => setTab(value)}
    >
      {label}
    </button>
  );

  return (
    <Dialog
      open={open}
      onClose={onClose}
      layer={1000}
      backdrop={DIM}
      backdropTestId="review-backdrop"
      label={title}
      className="flex max-h-[90vh] w-[760px] max-w-[95vw] flex-col rounded-lg"
      panelAttributes={{ "data-testid": "review-dialog" }}
    >
      <header className="flex items-start gap-3 border-b border-gray-500/20 p-4">
        <div className="flex-1">
          <h2 data-testid="review-title" className="text-base font-semibold">
            {title}
          </h2>
          <div data-testid="review-subtitle" className="text-xs text-neutral-500">
            {subtitle}
          </div>
          {withAnswers && (
            <div role="tablist" className="mt-2 flex gap-3 text-sm">
              {tabButton("report", bilingual_text("复盘", "Review"))}
              {tabButton("qa", bilingual_text("问答记录", "Q&A"))}
            </div>
          )}
        </div>
        <DialogClose testId="review-close" label={bilingual_text("关闭报告", "Close report")}>
          <X size={18} />
        </DialogClose>
      </header>
      <div className="hud-scroll flex-1 overflow-y-auto p-4">
        {body}
        {state.status === "error" && (
          <p data-testid="review-error" className="mt-3 text-sm text-red-400">
            {state.message}
          </p>
        )}
      </div>
      {hasReport && !running && tab === "report" && (
        <footer className="flex justify-end gap-2 border-t border-gray-500/20 p-3 text-sm">
          <button
            type="button"
            data-testid="review-regenerate"
            title={
              withAnswers && provider === CLOUD_PROVIDER
                ? bilingual_text("重新生成会再扣除 5 分钟 Zorv 云时长", "Regenerating uses another 5 minutes of Zorv Cloud time")
                : undefined
            }
            onClick={() => void generate()}
          >
            <RefreshCw size={14} className="inline" /> {bilingual_text("重新生成", "Regenerate")}
          </button>
          <button type="button" data-testid="review-copy" onClick={() => void copy()}>
            {copied ? <Check size={14} className="inline" data-testid="copied-mark" /> : <Copy size={14} className="inline" />}{" "}
            {bilingual_text("复制 Markdown", "Copy Markdown")}
          </button>
          <button type="button" data-testid="review-download" onClick={download}>
            <Download size={14} className="inline" /> {bilingual_text("下载 .md", "Download .md")}
          </button>
        </footer>
      )}
    </Dialog>
  );
}
