import { formatOffset } from "../../history";
import { bilingual_text } from "../../base/i18n";
import type { ScoredReport } from "../scoredReview";
import { RUBRIC, bandInfo, bandMeaning, dimensionLabel } from "../rubric";
import { bullets, dateText, finish, labelled } from "./lines";

export function scoredMarkdown(report: ScoredReport, dateLabel: string): string {
  const at = (t: number) => {
    const mmss = formatOffset(t, report.origin);
    return bilingual_text(`（${mmss}）`, ` (${mmss})`);
  };
  const incomplete = report.transcriptIncomplete;
  const out: string[] = [
    `# ${bilingual_text("面试复盘（评分）", "Interview review (scored)")} · ${dateLabel}`,
    "",
    bilingual_text(
      `> 评分标准 ${report.rubric} · ${report.answeredCount}/${report.questionCount} 题录到回答 · 生成于 ${dateText(report.createdAt)}`,
      `> Rubric ${report.rubric} · answers recorded for ${report.answeredCount}/${report.questionCount} questions · generated ${dateText(report.createdAt)}`,
    ),
    "",
  ];
  if (incomplete) {
    out.push(
      bilingual_text(
        "> ⚠ 超过一半的题没有录到可用的回答（没录到，或转写成了碎片），分数仅供参考，不判断是否通过。",
        "> ⚠ Over half the questions have no usable recorded answer (missing, or transcribed into fragments); the score is for reference only, with no pass/fail verdict.",
      ),
      "",
    );
  }
  const verdict = incomplete ? bilingual_text("仅供参考", "For reference only") : bandInfo(report.band).label;
  out.push(`## ${bilingual_text("总分", "Overall")} ${report.overall} / 100 · ${verdict}`, "");
  out.push(
    incomplete
      ? bilingual_text("转写不完整，不判断是否通过。", "Transcript incomplete, so no pass/fail verdict.")
      : bandMeaning(report.band) + bilingual_text("。", "."),
    "",
  );

  out.push(bilingual_text("| 维度 | 分数 | 点评 |", "| Dimension | Score | Note |"), "| --- | --- | --- |");
  for (const d of report.dimensions) {
    const score = `${d.score} / ${d.max}` + (d.evidenceInsufficient ? bilingual_text("（证据不足）", " (insufficient evidence)") : "");
    // A bar in a note would split the table cell.
    out.push(`| ${dimensionLabel(d.key)} | ${score} | ${d.note.replace(/\|/g, "/")} |`);
  }
  out.push("");

  out.push(`## ${bilingual_text("总评", "Summary")}`, "", report.summary, "");

  const issue = report.mainIssue;
  if (issue) {
    out.push(`## ${bilingual_text("主要问题：", "Main issue: ")}${issue.title}`, "");
    for (const e of issue.evidence) out.push(`> Q${e.questionIndex}${at(e.ts)} "${e.quote}"`, "");
    if (issue.impact) out.push(labelled("影响", "Impact", issue.impact), "");
    if (issue.steps.length > 0) {
      out.push(bilingual_text("**改进**", "**How to improve**"), "", ...issue.steps.map((s, i) => `${i + 1}. ${s}`), "");
    }
  }
  if (report.alsoNoting.length > 0) {
    out.push(`## ${bilingual_text("其他注意点", "Also noting")}`, "", ...bullets(report.alsoNoting), "");
  }

  out.push(`## ${bilingual_text("逐题点评", "Question by question")}`, "");
  for (const q of report.questions) {
    out.push(`### Q${q.index}. ${q.question}${at(q.askedAt)}`, "");
    if (!q.answered) out.push(bilingual_text("_没有录到回答_", "_No answer recorded_"), "");
    else if (q.poorTranscript) out.push(bilingual_text("_回答转写无法理解，未计分_", "_Transcript unintelligible; not scored_"), "");
    else if (!q.analyzed) out.push(bilingual_text("_未能评价_", "_Not evaluated_"), "");
    else {
      const sum = RUBRIC.reduce((total, d) => total + (q.scores[d.key] ?? 0), 0);
      out.push(`${bilingual_text("本题", "This question:")} ${sum} / 100`, "");
      if (q.answerSummary) out.push(labelled("你的回答", "Your answer", q.answerSummary), "");
      if (q.gap) out.push(labelled("差距", "Gap", q.gap), "");
      if (q.betterAnswer) {
        out.push(bilingual_text("**更好的说法**", "**A better answer**"), "", ...q.betterAnswer.split("\n").map((line) => `> ${line}`), "");
      }
    }
  }

  out.push(`## ${bilingual_text("下次准备清单", "Prep list for next time")}`, "");
  out.push(...report.prepList.map((item) => `- [ ] ${item}`), "");
  return finish(out);
}
