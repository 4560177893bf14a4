// The interviewer's instructions for one practice run. The system text stays Chinese whatever the
// practice language; only its language bullet decides the language of the questions.
import { shorten } from "../review";
import type { MockFocus, MockInterviewConfig, MockProfile } from "./types";

const FOCUS_TEXT: Record<MockFocus, string> = {
  mixed: "行为题、项目经历题、与岗位相关的技术题混合，第一题是自我介绍",
  behavioral: "行为题和项目经历题（STAR），第一题是自我介绍",
  technical: "与 JD 和简历技术栈相关的技术题（原理、场景、取舍），可以有一道系统设计题",
};

const LANGUAGE_BULLET = {
  en: "Write every question in natural spoken English, as an interviewer would ask it.",
  zh: "题目用简体中文，口语化，像面试官当面问的那样。",
} as const;

const SCHEMA = '{"questions": [{"question": "题目", "kind": "behavioral|project|technical|system-design|motivation|other"}]}';
const NO_MATERIAL = "（候选人没有提供资料）";
const PROFILE_LIMIT = 2500;
const BANK_QUESTION_LIMIT = 200;

export function mockQuestionPrompt(
  profile: Pick<MockProfile, "resume" | "jobDescription" | "projectNotes">,
  config: Pick<MockInterviewConfig, "count" | "focus" | "language">,
  bank: readonly string[],
): { system: string; user: string } {
  const system = [
    "你是经验丰富的面试官，要给候选人做一场模拟面试。根据候选人的简历和目标岗位 JD 出题。",
    "要求：",
    `- 出 ${config.count} 道题，类型：${FOCUS_TEXT[config.focus]}。`,
    "- 题目要具体，结合简历里的项目和 JD 的要求；一题只问一件事，不要把几个问题合成一题；每题不超过 60 字。",
    "- 难度逐步提高；如果没有简历或 JD，就出常见软件工程师岗位的题目。",
    ...(bank.length > 0
      ? ["- 如果给了<题库>（候选人按目标岗位收集的题目），大约一半的题目从题库里出，可以换个说法，其余的根据简历和 JD 出。"]
      : []),
    `- ${LANGUAGE_BULLET[config.language]}`,
    "只输出一个 JSON 对象，不要输出其他内容：",
    SCHEMA,
  ].join("\n");

  const parts: string[] = [];
  const add = (tag: string, text: string) => {
    const trimmed = text.trim();
    if (trimmed) parts.push(`<${tag}>\n${shorten(trimmed, PROFILE_LIMIT)}\n</${tag}>`);
  };
  add("简历", profile.resume);
  add("目标岗位 JD", profile.jobDescription);
  add("项目要点", profile.projectNotes);
  let user = parts.length > 0 ? parts.join("\n") : NO_MATERIAL;
  if (bank.length > 0) {
    user += "\n<题库>\n" + bank.map((q) => `- ${shorten(q, BANK_QUESTION_LIMIT)}`).join("\n") + "\n</题库>";
  }
  return { system, user };
}
