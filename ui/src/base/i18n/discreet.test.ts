import { describe, expect, it } from "vitest";
import { discreetRewrite } from "./discreet";

describe("discreetRewrite", () => {
  it.each([
    // English: whole words, capital kept, plural forms.
    ["Mock interviews", "Practice sessions"],
    ["Start a mock interview", "Start a practice session"],
    ["Live interview", "Live session"],
    ["Interviewer", "Speaker"],
    ["two interviewers", "two speakers"],
    ["interviewing", "session"],
    ["Interviews", "Sessions"],
    ["INTERVIEWS", "Sessions"],
    ["Edit job profile", "Edit profile"],
    ["AI answers", "Assistant answers"],
    ["Ask the AI", "Ask the assistant"],
    ["Done. AI answers next", "Done. Assistant answers next"],
    ["Welcome to Zorv AI", "Welcome to Zorv"],
    ["OpenAI Whisper (paid)", "OpenAI Whisper (paid)"],
    ["AIs and interviewed", "AIs and interviewed"],
    ["preinterview", "preinterview"],
    // Chinese table: chosen by any CJK ideograph; English words inside keep their form.
    ["面试官问了什么", "对方问了什么"],
    ["候选人的回答", "我的回答"],
    ["AI 发挥", "自动生成"],
    ["开始模拟面试", "开始模拟练习"],
    ["实时面试中", "实时会话中"],
    ["编辑求职档案", "编辑个人档案"],
    ["让AI回答", "让助手回答"],
    ["使用 OpenAI 转写", "使用 OpenAI 转写"],
    ["这是 interview 模式", "这是 interview 模式"],
    ["Zorv AI 已就绪", "Zorv 已就绪"],
  ])("%s -> %s", (input, expected) => {
    expect(discreetRewrite(input)).toBe(expected);
  });
});
