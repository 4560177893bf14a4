import { bilingual_text, countLabel } from "../../base/i18n";
import { bullets, dateText, finish, labelled } from "./lines";
import { difficultyLabel, kindDistribution, kindLabel, type AnalysisReport } from "..";

export function analysisMarkdown(report: AnalysisReport, dateLabel: string): string {
  const s = report.summary;
  const n = report.questionCount;
  const out: string[] = [
    `# ${bilingual_text("面试复盘", "Interview review")} · ${dateLabel}`,
    "",
    bilingual_text(
      `> 共 ${n} 个问题 · 生成于 ${dateText(report.createdAt)} · 简版：未录入候选人的回答，不评分`,
      `> ${countLabel(n, "question")} · generated ${dateText(report.createdAt)} · Basic: your answers were not recorded, so no score`,
    ),
    "",
    `## ${bilingual_text("概览", "Overview")}`,
    "",
    s.overview,
    "",
  ];

  const distribution = kindDistribution(report.questions);
  if (distribution.length > 0) {
    const items = distribution.map((d) => `${kindLabel(d.kind)} ${d.count}`).join(bilingual_text("，", ", "));
    out.push(labelled("题型分布", "Question types", items), "");
  }
  if (s.focusAreas.length > 0) {
    out.push(bilingual_text("**考察重点**", "**Focus areas**"), "", ...bullets(s.focusAreas), "");
  }
  if (report.hasJobDescription && (s.jdCovered.length > 0 || s.jdNotCovered.length > 0)) {
    out.push(`## ${bilingual_text("对照 JD", "Against the JD")}`, "");
    if (s.jdCovered.length > 0) out.push(bilingual_text("**已考察**", "**Covered**"), "", ...bullets(s.jdCovered), "");
    if (s.jdNotCovered.length > 0)
      out.push(
        bilingual_text("**未考察（下一轮可能会问）**", "**Not covered (may come up next round)**"),
        "",
        ...bullets(s.jdNotCovered),
        "",
      );
  }

  out.push(`## ${bilingual_text("逐题分析", "Question by question")}`, "");
  for (const q of report.questions) {
    out.push(`### Q${q.index}. ${q.question}`, "");
    if (!q.analyzed) {
      out.push(bilingual_text("_未能分析_", "_Not analyzed_"), "");
      continue;
    }
    out.push(`${kindLabel(q.kind)} · ${difficultyLabel(q.difficulty)} · ${bilingual_text("考察：", "Tests: ")}${q.intent}`, "");
    out.push(bilingual_text("**回答要点**", "**Key points**"), "", ...bullets(q.keyPoints), "");
    if (q.followUps.length > 0) out.push(bilingual_text("**可能的追问**", "**Likely follow-ups**"), "", ...bullets(q.followUps), "");
    if (q.resumeEvidence) out.push(labelled("可引用的经历", "Experience to cite", q.resumeEvidence), "");
    if (q.gap) out.push(labelled("需要准备的素材", "Material to prepare", q.gap), "");
  }

  out.push(`## ${bilingual_text("下一轮准备清单", "Prep list for next round")}`, "");
  out.push(...s.prepList.map((item) => `- [ ] ${item}`), "");
  if (s.materialGaps.length > 0) {
    out.push(`## ${bilingual_text("简历素材缺口", "Gaps in your material")}`, "", ...bullets(s.materialGaps), "");
  }
  return finish(out);
}
