import { Check } from "lucide-react";
import type { Conversation } from "../../history";
import { bilingual_text, countLabel, useUiLanguage } from "../../base/i18n";
import { difficultyLabel, kindDistribution, kindLabel, pairMessages, type AnalysisReport, type AnalyzedQuestion } from "..";

const heading = "mt-5 mb-2 text-sm font-semibold";

function TextList({ title, items }: { title: string; items: readonly string[] }) {
  return (
    <div>
      <div className="text-xs font-semibold text-neutral-500">{title}</div>
      <ul className="list-disc pl-5">
        {items.map((s, i) => (
          <li key={i}>{s}</li>
        ))}
      </ul>
    </div>
  );
}

function Difficulty({ level }: { level: number }) {
  const label = difficultyLabel(level);
  return (
    <span className="inline-flex items-center gap-1 text-xs text-neutral-500" title={bilingual_text("难度：", "Difficulty: ") + label}>
      {[1, 2, 3].map((n) => (
        <span
          key={n}
          data-filled={n <= level ? "1" : "0"}
          className={`inline-block h-1.5 w-1.5 rounded-full ${n <= level ? "bg-current" : "border border-current"}`}
        />
      ))}
      {label}
    </span>
  );
}

function QuestionCard({ q }: { q: AnalyzedQuestion }) {
  return (
    <div data-testid="analysis-question" className="rounded border border-gray-500/30 p-3">
      <div className="mb-1 flex items-center gap-2">
        <span className="font-semibold">Q{q.index}</span>
        {q.analyzed && (
          <>
            <span className="rounded bg-gray-500/15 px-1 text-xs">{kindLabel(q.kind)}</span>
            <Difficulty level={q.difficulty} />
          </>
        )}
      </div>
      <p className="mb-2">{q.question}</p>
      {q.analyzed ? (
        <div className="space-y-2">
          <p>
            {bilingual_text("考察：", "Tests: ")}
            {q.intent}
          </p>
          <TextList title={bilingual_text("回答要点", "Key points")} items={q.keyPoints} />
          {q.followUps.length > 0 && <TextList title={bilingual_text("可能的追问", "Likely follow-ups")} items={q.followUps} />}
          {q.resumeEvidence && (
            <div className="rounded border border-emerald-500/40 bg-emerald-500/10 p-2">
              {bilingual_text("可引用的经历：", "Experience to cite: ")}
              {q.resumeEvidence}
            </div>
          )}
          {q.gap && (
            <div className="rounded border border-amber-500/40 bg-amber-500/10 p-2">
              {bilingual_text("需要准备的素材：", "Material to prepare: ")}
              {q.gap}
            </div>
          )}
        </div>
      ) : (
        <p className="text-neutral-500">
          {bilingual_text("这一题未能分析，可以稍后重新生成。", "This question couldn’t be analyzed; try regenerating later.")}
        </p>
      )}
    </div>
  );
}

function JdBox({ title, items, highlight }: { title: string; items: readonly string[]; highlight?: boolean }) {
  return (
    <div className={`flex-1 rounded border p-2 ${highlight ? "border-amber-500/50 bg-amber-500/10" : "border-gray-500/30"}`}>
      <div className="text-xs font-semibold">{title}</div>
      {items.length === 0 ? (
        <p className="text-neutral-500">{bilingual_text("无", "None")}</p>
      ) : (
        <ul className="list-disc pl-5">
          {items.map((s, i) => (
            <li key={i}>{s}</li>
          ))}
        </ul>
      )}
    </div>
  );
}

export function AnalysisReportView({ report, conversation }: { report: AnalysisReport; conversation: Conversation }) {
  useUiLanguage();
  const newer = Math.max(0, pairMessages(conversation).length - report.questionCount);
  const distribution = kindDistribution(report.questions);
  const largest = Math.max(1, ...distribution.map((d) => d.count));
  const analyzedTotal = distribution.reduce((sum, d) => sum + d.count, 0);
  const { summary } = report;
  return (
    <div data-testid="analysis-report" className="text-sm">
      <div data-testid="basic-notice" className="rounded bg-gray-500/10 p-2 text-xs text-neutral-500">
        {bilingual_text(
          "简版报告：没有录入你的实际回答，所以不打分，只分析这场面试考了什么、下一轮怎么准备。",
          "Basic report: your answers weren’t recorded, so there’s no score — just what this interview tested and how to prepare for the next round.",
        )}
        {newer > 0 && (
          <span data-testid="newer-questions" className="text-amber-400">
            {" "}
            {bilingual_text(
              `报告生成后又新增了 ${newer} 个问题，可以重新生成。`,
              `${countLabel(newer, "more question", "more questions")} since this report; you can regenerate it.`,
            )}
          </span>
        )}
      </div>

      <h3 className={heading}>{bilingual_text("概览", "Overview")}</h3>
      <p className="whitespace-pre-wrap">{summary.overview}</p>

      <div className="mt-4 flex gap-4">
        <div className="flex-1">
          {distribution.length > 0 && (
            <>
              <div className="mb-1 text-xs font-semibold">{bilingual_text("题型分布", "Question types")}</div>
              {distribution.map(({ kind, count }) => {
                const label = kindLabel(kind);
                const p = Math.round((count / analyzedTotal) * 100);
                return (
                  <div
                    key={kind}
                    data-testid="kind-bar"
                    className="flex items-center gap-2 text-xs"
                    title={bilingual_text(`${label}：${count} 题，占 ${p}%`, `${label}: ${count} (${p}%)`)}
                  >
                    <span className="w-24 truncate">{label}</span>
                    <span className="h-1.5 flex-1 rounded bg-gray-500/20">
                      <span className="block h-full rounded bg-sky-500" style={{ width: `${(count / largest) * 100}%` }} />
                    </span>
                    <span>{count}</span>
                  </div>
                );
              })}
            </>
          )}
        </div>
        {summary.focusAreas.length > 0 && (
          <div className="flex-1">
            <TextList title={bilingual_text("考察重点", "Focus areas")} items={summary.focusAreas} />
          </div>
        )}
      </div>

      {report.hasJobDescription && (summary.jdCovered.length > 0 || summary.jdNotCovered.length > 0) && (
        <>
          <h3 className={heading}>{bilingual_text("对照 JD", "Against the JD")}</h3>
          <div className="flex gap-3">
            <JdBox title={bilingual_text("已考察", "Covered")} items={summary.jdCovered} />
            <JdBox
              title={bilingual_text("未考察 · 下一轮可能会问", "Not covered · may come up next round")}
              items={summary.jdNotCovered}
              highlight
            />
          </div>
        </>
      )}

      <h3 className={heading}>{bilingual_text("下一轮准备清单", "Prep list for next round")}</h3>
      <ul className="space-y-1">
        {summary.prepList.map((s, i) => (
          <li key={i} className="flex items-start gap-2">
            <Check size={14} className="mt-0.5 shrink-0 text-emerald-400" />
            <span>{s}</span>
          </li>
        ))}
      </ul>
      {summary.materialGaps.length > 0 && (
        <div className="mt-2 rounded border border-amber-500/40 bg-amber-500/10 p-2">
          <TextList title={bilingual_text("简历素材缺口", "Gaps in your material")} items={summary.materialGaps} />
        </div>
      )}

      <h3 className={heading}>{bilingual_text("逐题分析", "Question by question")}</h3>
      <div className="space-y-3">
        {report.questions.map((q) => (
          <QuestionCard key={q.index} q={q} />
        ))}
      </div>
    </div>
  );
}
