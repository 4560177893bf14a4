import { beforeEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { ANALYSIS_QUESTION_KINDS, analysisPrompt, difficultyLabel, kindLabel, summaryPrompt } from ".";

beforeEach(() => setUiLanguage("zh"));

const lines = (text: string) => text.split("\n");

describe("analysis prompt", () => {
  it("holds the role, the schema line and the four rules, language rule last", () => {
    const prompt = lines(analysisPrompt());
    expect(prompt[0]).toBe("你是资深面试官，在帮候选人复盘一场刚结束的面试。");
    const schemaAt = prompt.indexOf("逐题分析，只输出一个 JSON 对象，不要输出其他内容：") + 1;
    expect(schemaAt).toBeGreaterThan(1);
    expect(prompt[schemaAt]).toBe(
      '{"items": [{"index": 题号, "kind": "behavioral|technical|project|system-design|product|motivation|other", "difficulty": 1|2|3, "intent": "面试官真正想考察什么，一句话", "key_points": ["回答要点", ...], "follow_ups": ["可能的追问", ...], "resume_evidence": "资料中可以引用的具体经历，没有就留空", "gap": "资料中缺少、需要提前准备的素材，没有就留空"}]}',
    );
    expect(prompt.slice(schemaAt + 1, schemaAt + 3)).toEqual(["", "要求："]);
    const rules = prompt.slice(schemaAt + 3);
    expect(rules).toHaveLength(4);
    expect(rules[0]).toContain("每题 key_points 2～3 条、follow_ups 2 条，每条不超过 40 字。");
    expect(rules[1]).toContain("difficulty：1 基础（定义、常识），2 中等（需要例子或权衡），3 困难（开放设计、深挖细节）。");
    expect(rules[3]).toContain("分析用中文；技术名词、问题原文中的英文保持英文。");
  });
});

describe("summary prompt", () => {
  it("holds the role, the schema line and the three rules, language rule last", () => {
    setUiLanguage("en");
    const prompt = lines(summaryPrompt());
    expect(prompt[0]).toBe("你是资深面试官，在帮候选人复盘一场刚结束的面试。");
    const schemaAt = prompt.indexOf("只输出一个 JSON 对象，不要输出其他内容：") + 1;
    expect(schemaAt).toBeGreaterThan(1);
    expect(prompt[schemaAt]).toBe(
      '{"overview": "这场面试的整体特点，3～4 句：考察重心、难度、面试官风格", "focus_areas": ["考察重点", ...], "jd_covered": ["JD 中被考察到的要求", ...], "jd_not_covered": ["JD 中没有被问到、下一轮可能会问的要求", ...], "prep_list": ["下一轮的准备事项", ...], "material_gaps": ["简历或项目资料中需要补充的素材", ...]}',
    );
    expect(prompt.slice(schemaAt + 1, schemaAt + 3)).toEqual(["", "要求："]);
    const rules = prompt.slice(schemaAt + 3);
    expect(rules).toHaveLength(3);
    expect(rules[0]).toContain("准备一个跨团队冲突的 STAR 例子，结果要有数字");
    expect(rules[1]).toContain("没有 JD 时 jd_covered 和 jd_not_covered 都输出空数组。");
    expect(rules[2]).toContain(
      "Write every text value in English (JSON keys and enum values unchanged); keep quotes of the candidate’s words verbatim.",
    );
  });
});

describe("labels", () => {
  it.each([
    ["zh", ["行为题", "技术题", "项目深挖", "系统设计", "产品 / 业务", "动机 / 匹配", "其他"], ["基础", "中等", "困难", "困难"]],
    [
      "en",
      ["Behavioral", "Technical", "Project deep-dive", "System design", "Product / business", "Motivation / fit", "Other"],
      ["Basic", "Medium", "Hard", "Hard"],
    ],
  ] as const)("%s", (language, kinds, difficulties) => {
    setUiLanguage(language);
    expect(ANALYSIS_QUESTION_KINDS.map(kindLabel)).toEqual(kinds);
    expect([1, 2, 3, 7].map(difficultyLabel)).toEqual(difficulties);
  });
});
