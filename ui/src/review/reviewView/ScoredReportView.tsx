import { formatOffset } from "../../history";
import { bilingual_text, useUiLanguage } from "../../base/i18n";
import { bandInfo, bandMeaning, dimensionLabel, RUBRIC, type ScoreBand } from "../rubric";
import type { ScoredQuestion, ScoredReport } from "../scoredReview";
import { QuoteLine } from "./QuoteLine";
import { SaveToLibraryControl } from "./SaveToLibraryControl";

const BAND_CHIP: Record<ScoreBand, string> = {
  fail: "border-red-500/60 bg-red-500/10 text-red-400",
  borderline: "border-amber-500/60 bg-amber-500/10 text-amber-400",
  pass: "border-emerald-500/60 bg-emerald-500/10 text-emerald-400",
  "strong-pass": "border-emerald-400/70 bg-emerald-500/25 text-emerald-300",
};

const heading = "mt-5 mb-2 text-sm font-semibold";

function questionSum(q: ScoredQuestion): number {
  return Object.values(q.scores).reduce<number>((sum, s) => sum + (s ?? 0), 0);
}

function QuestionBody({ q }: { q: ScoredQuestion }) {
  if (!q.answered) return <p className="text-neutral-500">{bilingual_text("没有录到回答", "No answer recorded")}</p>;
  if (q.poorTranscript) {
    return (
      <p className="text-amber-400">
        {bilingual_text(
          "这题的回答转写无法理解（麦克风、噪声或口音），未计分。可以在「问答记录」里查看。",
          'The transcript of this answer is unintelligible (mic, noise or accent), so it wasn’t scored. See it under "Q&A".',
        )}
      </p>
    );
  }
  if (!q.analyzed) return <p className="text-neutral-500">{bilingual_text("未能评价", "Not evaluated")}</p>;
  return (
    <div className="space-y-1">
      <p>
        {bilingual_text("你的回答：", "Your answer: ")}
        {q.answerSummary}
      </p>
      <p>
        {bilingual_text("差距：", "Gap: ")}
        {q.gap}
      </p>
      <div className="rounded border border-emerald-500/40 bg-emerald-500/10 p-2">
        <div className="text-xs font-semibold text-emerald-400">{bilingual_text("更好的说法", "A better answer")}</div>
        <p className="whitespace-pre-wrap">{q.betterAnswer}</p>
      </div>
      <SaveToLibraryControl question={q.question} answer={q.betterAnswer} source="review" />
    </div>
  );
}

export function ScoredReportView({ report }: { report: ScoredReport }) {
  useUiLanguage();
  const origin = report.origin;
  const band = bandInfo(report.band);
  return (
    <div data-testid="scored-report" className="text-sm">
      {report.transcriptIncomplete && (
        <div className="mb-3 rounded border border-amber-500/50 bg-amber-500/10 p-2 text-amber-400">
          {bilingual_text(
            "超过一半的题没有录到可用的回答（没录到，或转写成了碎片）。分数只反映能看懂的部分，不下结论。下次请确认麦克风正常、戴耳机，并在开始前的检查里把识别语言选成面试用的语言。",
            "Over half the questions have no usable recorded answer (missing, or transcribed into fragments). The score only covers what could be read, so there is no verdict. Next time, check your microphone, use headphones, and set the speech language to the interview language in the pre-start check.",
          )}
        </div>
      )}
      <div className="flex items-center gap-4">
        <div className="text-center">
          <div data-testid="overall" className="text-4xl font-bold">
            {report.overall}
          </div>
          <div className="text-xs text-neutral-500">/ 100</div>
        </div>
        {report.transcriptIncomplete ? (
          <div>
            <span className="rounded border border-gray-500/50 px-2 py-0.5 text-xs text-neutral-500">
              {bilingual_text("仅供参考", "For reference only")}
            </span>
            <p className="mt-1 text-xs text-neutral-500">
              {bilingual_text("转写不完整，不判断是否通过", "Transcript incomplete, so no pass/fail verdict")}
            </p>
          </div>
        ) : (
          <div>
            <span data-testid="band-chip" className={`rounded border px-2 py-0.5 text-xs ${BAND_CHIP[report.band]}`}>
              {band.label}
            </span>
            <p className="mt-1 text-xs text-neutral-500">{bandMeaning(report.band)}</p>
          </div>
        )}
      </div>

      <h3 className={heading}>{bilingual_text("五个维度", "Five dimensions")}</h3>
      <ul className="space-y-3">
        {report.dimensions.map((d) => {
          const label = dimensionLabel(d.key);
          const english = RUBRIC.find((r) => r.key === d.key)?.en ?? d.label;
          const width = d.max > 0 ? Math.min(100, (d.score / d.max) * 100) : 0;
          return (
            <li key={d.key}>
              <div className="flex items-center gap-2">
                <span className="font-medium">{label}</span>
                {label !== english && <span className="text-xs text-neutral-500">{english}</span>}
                {d.evidenceInsufficient && (
                  <span className="rounded bg-amber-500/15 px-1 text-xs text-amber-400">
                    {bilingual_text("证据不足", "Insufficient evidence")}
                  </span>
                )}
                <span className="ml-auto text-xs">
                  {d.score} / {d.max}
                </span>
              </div>
              <div
                role="meter"
                aria-valuemin={0}
                aria-valuemax={d.max}
                aria-valuenow={d.score}
                aria-label={`${label} ${d.score} / ${d.max}`}
                className="mt-1 h-1.5 rounded bg-gray-500/20"
              >
                <div className="h-full rounded bg-emerald-500" style={{ width: `${width}%` }} />
              </div>
              {d.note && <p className="mt-1 text-xs">{d.note}</p>}
              {d.evidence.slice(0, 2).map((e, i) => (
                <QuoteLine key={i} quote={e} origin={origin} />
              ))}
            </li>
          );
        })}
      </ul>

      <h3 className={heading}>{bilingual_text("总评", "Summary")}</h3>
      <p className="whitespace-pre-wrap">{report.summary}</p>

      {report.mainIssue && (
        <div className="mt-4 rounded border border-red-500/40 bg-red-500/10 p-3">
          <div className="text-xs font-semibold text-red-400">{bilingual_text("主要问题", "Main issue")}</div>
          <div className="font-medium">{report.mainIssue.title}</div>
          {report.mainIssue.evidence.map((e, i) => (
            <QuoteLine key={i} quote={e} origin={origin} />
          ))}
          <p className="mt-1">
            {bilingual_text("影响：", "Impact: ")}
            {report.mainIssue.impact}
          </p>
          <ol className="mt-1 list-decimal pl-5">
            {report.mainIssue.steps.map((s, i) => (
              <li key={i}>{s}</li>
            ))}
          </ol>
        </div>
      )}

      {report.alsoNoting.length > 0 && (
        <>
          <h3 className={heading}>{bilingual_text("其他注意点", "Also noting")}</h3>
          <ul className="list-disc pl-5">
            {report.alsoNoting.map((s, i) => (
              <li key={i}>{s}</li>
            ))}
          </ul>
        </>
      )}

      <h3 className={heading}>{bilingual_text("逐题点评", "Question by question")}</h3>
      <div className="space-y-3">
        {report.questions.map((q) => (
          <div key={q.index} data-testid="scored-question" className="rounded border border-gray-500/30 p-3">
            <div className="mb-1 flex gap-2">
              <span className="font-semibold">Q{q.index}</span>
              <span className="flex-1">{q.question}</span>
              {q.analyzed && (
                <span className="text-xs text-neutral-500">
                  {questionSum(q)} / 100 · {formatOffset(q.askedAt, origin)}
                </span>
              )}
            </div>
            <QuestionBody q={q} />
          </div>
        ))}
      </div>

      <h3 className={heading}>{bilingual_text("下次准备清单", "Prep list for next time")}</h3>
      <ul className="space-y-1">
        {report.prepList.map((s, i) => (
          <li key={i} className="flex items-start gap-2">
            <input type="checkbox" disabled checked={false} readOnly tabIndex={-1} aria-hidden className="mt-1" />
            <span>{s}</span>
          </li>
        ))}
      </ul>

      <p className="mt-5 text-xs text-neutral-500">
        {bilingual_text(
          `评分标准 ${report.rubric}（固定、公开）：回应问题 20、具体性与证据 25、深度与推理 25、岗位匹配 20、表达 10。每个维度的分数都附候选人原话；原话无法在转写中找到的已被剔除，没有证据的维度最高给满分的 60%。分数用于复盘参考，不代表真实面试结果。`,
          `Rubric ${report.rubric} (fixed and public): Question Addressing 20, Specificity & Evidence 25, Depth & Reasoning 25, Role Fit 20, Communication 10. Every dimension score cites the candidate’s own words; quotes not found in the transcript are dropped, and a dimension with no evidence is capped at 60%. Scores are for review only and don’t predict real interview outcomes.`,
        )}
      </p>
    </div>
  );
}
