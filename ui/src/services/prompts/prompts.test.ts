import { describe, expect, it, vi } from "vitest";
import { questionCategory, formatHint, openingVariant, languageBlock } from "./hints";
import { classifierSpeaker, classifierSystemPrompt, scenarioClassifierPrompt, INTERVIEW_CLASSIFIER_PROMPT } from "./classifier";
import { isLiveScenario, scenarioLabels, LIVE_SCENARIOS, Scenarios } from "./scenarios";
import { answerPromptParts } from "./answerPrompts";

describe("questionCategory", () => {
  it.each([
    ["Tell me about a time you disagreed with your manager", "behavioral"],
    ["What's the difference between TCP and UDP?", "technical"],
    ["Why Redis?", "motivation"],
    ["Whyte's algorithm, how does it work?", "technical"],
    ["Is there anything you'd like to ask us?", "askBack"],
    ["Anything you want to ask?", "askBack"],
    ["WALK ME THROUGH YOUR CV", "intro"],
    ["先做个自我介绍吧", "intro"],
    ["你的期望薪资是多少", "salary"],
    ["你最大的缺点是什么", "selfAssess"],
    ["为什么离开上一家公司", "motivation"],
    ["Redis 持久化的原理", "technical"],
    ["Nice weather today", "general"],
  ])("%s -> %s", (question, category) => {
    expect(questionCategory(question)).toBe(category);
  });

  it("gives each category a Chinese and an English hint and alternates the opening", () => {
    expect(formatHint("technical", false).startsWith("本题格式：")).toBe(true);
    expect(formatHint("technical", true).startsWith("Format for this one:")).toBe(true);
    expect([0, 1, 2].map((n) => openingVariant(n, true))).toEqual([
      "Start straight with the answer, no lead-in.",
      "Open with a quick half-sentence from your own experience, then the answer; no filler like 'Honestly' or 'Yeah, so'.",
      "Start straight with the answer, no lead-in.",
    ]);
  });
});

describe("classifier prompts", () => {
  it.each([
    ["interview", "面试官"],
    ["meeting", "客户"],
    ["customer-service", "客户"],
    ["general", "客户"],
  ])("the %s speaker is %s", (mode, speaker) => {
    expect(classifierSpeaker(mode)).toBe(speaker);
  });

  it("fills the meeting template from the classifier table", () => {
    const prompt = scenarioClassifierPrompt("meeting");
    const lines = prompt.split("\n");
    expect(lines[0]).toBe("你在帮我方判断：客户刚说的一段话（语音转写，可能有错别字、没有标点）是否需要我方回应。");
    expect(lines[1]).toBe("只输出一个 JSON 对象，不要输出其他内容：");
    expect(lines[2]).toBe(
      '{"is_question": 布尔, "complete": 布尔, "type": "question|objection|request|chitchat|noise", "question": "改写后的话", "topic": "主题，不超过 10 字", "language": "zh|en"}',
    );
    expect(lines.slice(3, 5)).toEqual(["", "判断规则："]);
    expect(lines.filter((l) => l.startsWith("- "))).toHaveLength(7);
    expect(lines.at(-1)).toBe("- language：原话是英文时为 en，否则为 zh。");
    expect(
      scenarioClassifierPrompt("customer-service")
        .split("\n")
        .filter((l) => l.startsWith("- ")),
    ).toHaveLength(6);
  });

  it("uses the remote interview prompt only when it holds text", async () => {
    expect(classifierSystemPrompt("interview")).toBe(INTERVIEW_CLASSIFIER_PROMPT);
    expect(INTERVIEW_CLASSIFIER_PROMPT.split("\n").filter((l) => l.startsWith("- "))).toHaveLength(10);
    localStorage.setItem("zorv_remote_config", JSON.stringify({ "classifier.systemPrompt": "remote prompt" }));
    vi.resetModules();
    const fresh = await import("./classifier");
    expect(fresh.classifierSystemPrompt("interview")).toBe("remote prompt");
    expect(fresh.classifierSystemPrompt("meeting")).not.toBe("remote prompt");
    localStorage.clear();
  });
});

describe("scenarios", () => {
  it("offers only the live scenarios for listening", () => {
    expect(LIVE_SCENARIOS).toEqual(["interview", "meeting", "customer-service"]);
    expect(Scenarios.map((s) => s.id).filter(isLiveScenario)).toEqual(LIVE_SCENARIOS);
    expect(isLiveScenario("general")).toBe(false);
    expect(scenarioLabels("general").counterpart.zh).toBe("面试官");
    expect(scenarioLabels("customer-service").name.en).toBe("Customer service");
  });

  it("keeps the English language block apart per scenario", () => {
    expect(languageBlock("interview").split("\n")[0]).toBe("[LANGUAGE]");
    expect(languageBlock("meeting")).toBe(
      "[LANGUAGE]\nThe other party is speaking English. Reply only in English, in the same format: a bold first line you can say out loud, then 2-4 bullet points. Do not use any Chinese.",
    );
    expect(
      answerPromptParts("interview")
        .persona.split("\n")[1]
        .startsWith("你是候选人的实时答题助手。候选人正在面试，会扫一眼你的输出然后用自己的话说出来。"),
    ).toBe(true);
    expect(
      answerPromptParts("meeting")
        .rules.split("\n")
        .filter((l) => /^\d+\. /.test(l)),
    ).toHaveLength(8);
    expect(
      answerPromptParts("customer-service")
        .rules.split("\n")
        .filter((l) => /^\d+\. /.test(l)),
    ).toHaveLength(7);
    expect(
      answerPromptParts("interview")
        .rules.split("\n")
        .filter((l) => /^\d+\. /.test(l)),
    ).toHaveLength(10);
  });
});
