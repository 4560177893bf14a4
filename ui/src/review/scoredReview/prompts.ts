// The two Chinese prompts of the scored review and the user texts sent with them.
import { reviewLanguageRule, shorten } from "..";
import { RUBRIC, RUBRIC_VERSION } from "../rubric";
import type { QuestionScore, ScoringItem } from "./types";

function rubricLines(): string {
  return RUBRIC.map((d) => `- ${d.key}（${d.zh}，0～${d.max}）`).join("\n");
}

const SCORING_SCHEMA =
  '{"items": [{"index": 题号, "scores": {"addressing": 0-20, "specificity": 0-25, "depth": 0-25, "fit": 0-20, "communication": 0-10}, ' +
  '"notes": {"addressing": "一句理由", "specificity": "…", "depth": "…", "fit": "…", "communication": "…"}, ' +
  '"evidence": [{"dimension": "维度 key", "quote": "候选人回答中的原话"}], ' +
  '"answer_summary": "候选人回答了什么，1～2 句", "gap": "与好回答的差距，1～2 句", ' +
  '"better_answer": "更好的说法示例", "transcript_quality": "ok|poor"}]}';

export function scoringPrompt(): string {
  return [
    "你是有多年经验的面试官，按固定评分标准给候选人的实际回答打分。" +
      "下面依次给出：候选人的资料；每道题的问题、面试官的追问和候选人的实际回答（语音转写，可能有错别字）；" +
      "面试时 AI 给出的参考答案（仅供参考，没有照着说不扣分）。",
    "",
    `评分标准 ${RUBRIC_VERSION}（每题按同一标准打分）：`,
    rubricLines(),
    "- addressing：是否正面回答了问题，有没有跑题或回避。",
    "- specificity：有没有具体的例子、数据和结果；行为题看 STAR 是否完整。",
    "- depth：有没有讲取舍、权衡和边界条件；技术题看是否正确。",
    "- fit：与 JD 的要求和简历经历是否对应；动机是否清楚。",
    "- communication：结构是否清楚、简洁、先说结论；英文面试不因口音和流利度扣分，转写错误不扣分。",
    "",
    "逐题评价，只输出一个 JSON 对象，不要输出其他内容：",
    SCORING_SCHEMA,
    "",
    "要求：",
    "- evidence 给 2～4 条，quote 必须从 candidate_answer 中逐字摘抄，8～40 个词或 10～60 个字，不要改写，不要摘自参考答案或问题。",
    "- 分数要拉开差距：没给例子的回答 specificity 不应超过 12；答非所问 addressing 不应超过 8。",
    "- better_answer 用面试的语言（英文问题就用英文回答），不超过 120 词；只能用回答或资料里真实存在的经历，不要编造数据。",
    "- 回答大部分是破碎的片段、乱码或不相关的内容，明显是转写失败而不是回答得差时，transcript_quality 填 poor，这道题不计分；否则填 ok，回答得差但能看懂也填 ok。",
    "- notes、answer_summary、gap 每条不超过 60 字（英文不超过 40 词）。",
    `- ${reviewLanguageRule()}`,
  ].join("\n");
}

export function batchUserText(profile: string, items: readonly ScoringItem[]): string {
  const blocks = items.map((item) => {
    const lines = [`<question index="${item.index}">${item.pair.question.question}</question>`];
    if (item.followUpText !== "") lines.push(`<interviewer_followups>${shorten(item.followUpText, 600)}</interviewer_followups>`);
    lines.push(`<candidate_answer>${shorten(item.answerText, 3000)}</candidate_answer>`);
    lines.push(`<suggested_answer>${item.suggested ? shorten(item.suggested, 400) : "（无）"}</suggested_answer>`);
    return lines.join("\n");
  });
  return `${profile}\n\n${blocks.join("\n\n")}`;
}

const SUMMARY_SCHEMA =
  '{"dimension_notes": {"addressing": "该维度整场的一句点评", "specificity": "…", "depth": "…", "fit": "…", "communication": "…"}, ' +
  '"adjust": {"addressing": 0, "specificity": 0, "depth": 0, "fit": 0, "communication": 0}, ' +
  '"summary": "总评 3～5 句：先说优点，再说保留意见，用招聘方的口吻", ' +
  '"main_issue": {"title": "最主要的一个问题，不超过 20 字", "question_indexes": [相关题号], ' +
  '"evidence_quotes": ["候选人原话，从逐题结果的证据里选 2～3 条"], "impact": "为什么会扣分，1～2 句", ' +
  '"steps": ["可执行的改进方法，3 条，尽量带具体句式或指标"]}, ' +
  '"also_noting": ["其他注意点，最多 3 条"], "prep_list": ["下一轮的准备事项，3～5 条"]}';

export function summaryPrompt(): string {
  return [
    "你是有多年经验的面试官，在给候选人写一场面试的复盘结论。" +
      "下面依次给出：评分标准、候选人的资料、逐题评分结果（分数、理由、回答摘要和差距）。",
    "",
    "只输出一个 JSON 对象，不要输出其他内容：",
    SUMMARY_SCHEMA,
    "",
    "要求：",
    "- adjust 是对各维度平均分的微调，只能是 -2 到 2 的整数；没有理由时填 0。",
    "- 主要问题只有一个，选对通过与否影响最大的那个。",
    "- 每条不超过 60 字（英文不超过 40 词）；原话保持原文。",
    `- ${reviewLanguageRule()}`,
  ].join("\n");
}

export function summaryUserText(profile: string, items: readonly ScoringItem[], verdicts: readonly QuestionScore[]): string {
  const byIndex = new Map(items.map((i) => [i.index, i]));
  const blocks = verdicts
    .filter((v) => !v.poorTranscript)
    .map((v) => {
      const question = byIndex.get(v.index)?.pair.question.question ?? "";
      return [
        `Q${v.index} ${shorten(question, 200)}`,
        "分数：" + RUBRIC.map((d) => `${d.key} ${v.scores[d.key]}`).join("，"),
        "理由：" +
          RUBRIC.filter((d) => v.notes[d.key] !== "")
            .map((d) => `${d.key}：${v.notes[d.key]}`)
            .join("；"),
        `回答摘要：${v.answerSummary}`,
        `差距：${v.gap}`,
        "证据：" + v.evidence.map((e) => `"${e.quote}"`).join(" "),
      ].join("\n");
    });
  return `评分标准 ${RUBRIC_VERSION}：\n${rubricLines()}\n\n${profile}\n\n<results>\n${blocks.join("\n\n")}\n</results>`;
}
