// The two prompts of the analysis review and the user texts that go with them. The prompts are
// Chinese whatever the UI language; only the last rule line follows the UI language.
import { shorten } from "./clean";
import { reviewLanguageRule } from "./texts";
import type { AnalyzedQuestion } from "./analysisTypes";
import type { QuestionPair } from "./pairs";

const ROLE = "你是资深面试官，在帮候选人复盘一场刚结束的面试。";

const ANALYSIS_SCHEMA =
  '{"items": [{"index": 题号, "kind": "behavioral|technical|project|system-design|product|motivation|other", ' +
  '"difficulty": 1|2|3, "intent": "面试官真正想考察什么，一句话", "key_points": ["回答要点", ...], ' +
  '"follow_ups": ["可能的追问", ...], "resume_evidence": "资料中可以引用的具体经历，没有就留空", ' +
  '"gap": "资料中缺少、需要提前准备的素材，没有就留空"}]}';

const SUMMARY_SCHEMA =
  '{"overview": "这场面试的整体特点，3～4 句：考察重心、难度、面试官风格", "focus_areas": ["考察重点", ...], ' +
  '"jd_covered": ["JD 中被考察到的要求", ...], "jd_not_covered": ["JD 中没有被问到、下一轮可能会问的要求", ...], ' +
  '"prep_list": ["下一轮的准备事项", ...], "material_gaps": ["简历或项目资料中需要补充的素材", ...]}';

const rules = (lines: string[]) => ["要求：", ...lines.map((line) => `- ${line}`)].join("\n");

export function analysisPrompt(): string {
  return [
    ROLE,
    "下面是候选人的资料、面试官提出的问题，以及面试时 AI 给出的参考答案。候选人的实际回答没有被记录，不要评价候选人。",
    "逐题分析，只输出一个 JSON 对象，不要输出其他内容：",
    ANALYSIS_SCHEMA,
    "",
    rules([
      "每题 key_points 2～3 条、follow_ups 2 条，每条不超过 40 字。",
      "difficulty：1 基础（定义、常识），2 中等（需要例子或权衡），3 困难（开放设计、深挖细节）。",
      "resume_evidence 只能引用资料中真实存在的经历，不要编造；资料中没有相关经历时留空，并在 gap 中写明缺少什么。",
      reviewLanguageRule(),
    ]),
  ].join("\n");
}

export function summaryPrompt(): string {
  return [
    ROLE,
    "下面是候选人的资料和逐题分析。候选人的回答没有被记录，不要评价候选人的表现。",
    "只输出一个 JSON 对象，不要输出其他内容：",
    SUMMARY_SCHEMA,
    "",
    rules([
      "focus_areas 2～4 条；prep_list 3～5 条，要具体、可执行，例如“准备一个跨团队冲突的 STAR 例子，结果要有数字”；material_gaps 0～3 条；每条不超过 50 字。",
      "没有 JD 时 jd_covered 和 jd_not_covered 都输出空数组。",
      reviewLanguageRule(),
    ]),
  ].join("\n");
}

export function batchUserText(profile: string, pairs: readonly QuestionPair[]): string {
  const blocks = pairs.map(
    (pair) =>
      `<question index="${pair.index}">${pair.question}</question>\n` +
      `<suggested_answer>${pair.answer ? shorten(pair.answer, 600) : "（无）"}</suggested_answer>`,
  );
  return `${profile}\n\n${blocks.join("\n\n")}`;
}

export function summaryUserText(profile: string, analyzed: readonly AnalyzedQuestion[]): string {
  const blocks = analyzed.map((q) => {
    let block = `Q${q.index} [${q.kind}, 难度 ${q.difficulty}] ${shorten(q.question, 200)}\n考察：${q.intent}`;
    if (q.gap) block += `\n缺少素材：${q.gap}`;
    return block;
  });
  return `${profile}\n\n<analysis>\n${blocks.join("\n\n")}\n</analysis>`;
}
