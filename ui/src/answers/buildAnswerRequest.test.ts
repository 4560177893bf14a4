import { beforeEach, describe, expect, it, vi } from "vitest";
import type { KnowledgeBase } from "../knowledge";
import {
  INTERVIEW_PERSONA,
  INTERVIEW_RULES,
  MEETING_PERSONA,
  MEETING_RULES,
  REPLY_ENGLISH_HINT,
  formatHint,
  openingVariant,
  preparedAnswerHint,
  preparedFirstLineRule,
} from "../services/prompts";
import type { ChatMessage } from "../services/providers";
import type { AnswerProfile } from "./types";

const blank: AnswerProfile = { resume: "", jobDescription: "", projectNotes: "", knowledgeBaseIds: [] };

const item = (id: string, question: string, answer: string) => ({ id, question, answer, tags: "", source: "manual", updatedAt: 1 });
const LIBRARIES: KnowledgeBase[] = [
  {
    id: "kb-own",
    name: "Mine",
    updatedAt: 1,
    entries: [item("k-1", "最难的问题", "OTA 升级失败后自动回滚。"), item("k-2", "团队合作", "样".repeat(300))] as KnowledgeBase["entries"],
  },
];

/** The builder over a freshly loaded knowledge store. */
async function builder(libraries: KnowledgeBase[] = LIBRARIES) {
  localStorage.setItem("zorv_ai_knowledge", JSON.stringify(libraries));
  vi.resetModules();
  const knowledge = await import("../knowledge");
  await knowledge.loadKnowledge();
  return import("./index");
}

const systemOf = (messages: ChatMessage[]) => messages[0].content as string;
const sections = (messages: ChatMessage[]) => systemOf(messages).split("\n\n");

beforeEach(() => localStorage.clear());

describe("live scenarios", () => {
  it("stacks persona, profile and rules; a blank profile gets the empty-profile line", async () => {
    const { buildAnswerRequest } = await builder([]);
    const request = buildAnswerRequest({ mode: "interview", profile: blank, history: [], question: "你为什么离职？" });
    expect(systemOf(request.messages)).toBe(
      [INTERVIEW_PERSONA, "[候选人资料]\n（未提供。行为题、自我介绍按规则写完整的示范回答，具体信息用方括号占位。）", INTERVIEW_RULES].join(
        "\n\n",
      ),
    );
    expect([request.maxTokens, request.temperature]).toEqual([800, 0.7]);
  });

  it("writes one tagged section per filled profile field, trimmed", async () => {
    const { profileBlock } = await builder([]);
    expect(profileBlock("interview", { ...blank, resume: "  五年嵌入式  ", projectNotes: " \n " })).toBe(
      "[候选人资料]\n<简历>\n五年嵌入式\n</简历>",
    );
    expect(profileBlock("meeting", { ...blank, jobDescription: "年费 9 折", projectNotes: "制造业" })).toBe(
      "[我方资料]\n<报价与商务条款>\n年费 9 折\n</报价与商务条款>\n<客户背景与本次目标>\n制造业\n</客户背景与本次目标>",
    );
  });

  it("alternates the opening variant with the number of earlier questions", async () => {
    const { buildAnswerRequest } = await builder([]);
    const question = "你为什么离职？";
    const hint = formatHint("motivation", false);
    const earlier: ChatMessage[] = [];
    const users: string[] = [];
    for (let i = 0; i < 3; i++) {
      const request = buildAnswerRequest({ mode: "interview", profile: blank, history: earlier, question });
      users.push(request.messages.at(-1)!.content as string);
      earlier.push({ role: "user", content: question }, { role: "assistant", content: "**答**" });
    }
    expect(users).toEqual([0, 1, 0].map((v) => `<question>${question}</question>\n${hint} ${openingVariant(v, false)}`));
  });

  it("lets a prepared answer replace the style block and the format hint", async () => {
    const { buildAnswerRequest } = await builder();
    const profile = { ...blank, knowledgeBaseIds: ["kb-own"] };
    const prepared = buildAnswerRequest({ mode: "interview", profile, history: [], question: "讲讲你遇到的最难的问题" });
    const system = sections(prepared.messages);
    expect(system[2].startsWith("[KNOWLEDGE]")).toBe(true);
    expect(system.some((s) => s.startsWith("[STYLE]"))).toBe(false);
    expect(prepared.messages.at(-1)!.content).toBe(
      `<question>讲讲你遇到的最难的问题</question>\n${preparedAnswerHint(false)} ${preparedFirstLineRule(false)}`,
    );

    const unprepared = buildAnswerRequest({ mode: "interview", profile, history: [], question: "你的期望薪资是多少" });
    expect(sections(unprepared.messages).map((s) => s.split("\n")[0])).toEqual(["[PERSONA]", "[候选人资料]", "[STYLE]", "[RULES]"]);
    expect(unprepared.messages.at(-1)!.content).toBe(
      `<question>你的期望薪资是多少</question>\n${formatHint("salary", false)} ${openingVariant(0, false)}`,
    );
  });

  it("adds the English hint twice in the meeting scenario: language block and after the question", async () => {
    const { buildAnswerRequest } = await builder([]);
    const request = buildAnswerRequest({ mode: "meeting", profile: blank, history: [], question: "Can you do 10% off?" });
    const system = sections(request.messages);
    expect(system[0]).toBe(MEETING_PERSONA);
    expect(system.slice(-2)).toEqual([MEETING_RULES, "[LANGUAGE]\n" + REPLY_ENGLISH_HINT]);
    expect(request.messages.at(-1)!.content).toBe(`<question>Can you do 10% off?</question>\n${REPLY_ENGLISH_HINT}`);
    expect([request.maxTokens, request.temperature]).toEqual([800, 0.3]);
  });

  it("gives an English interview question the English format hint and the interview English hint", async () => {
    const { buildAnswerRequest } = await builder([]);
    const question = "Why do you want to leave?";
    const request = buildAnswerRequest({ mode: "interview", profile: blank, history: [], question });
    const lines = (request.messages.at(-1)!.content as string).split("\n");
    expect(lines[1]).toBe(`${formatHint("motivation", true)} ${openingVariant(0, true)}`);
    expect(lines[2].startsWith("Answer in English only.")).toBe(true);
    expect(sections(request.messages).at(-1)!.startsWith("[LANGUAGE]\nThe question is in English.")).toBe(true);
  });

  it("sends only the last six questions of a long conversation, with summarised answers", async () => {
    const { buildAnswerRequest } = await builder([]);
    const history = Array.from({ length: 10 }, (_, i): ChatMessage[] => [
      { role: "user", content: `问题${i + 1}` },
      { role: "assistant", content: `**回答${i + 1}**\n- **要点${i + 1}** 说明\n第三行` },
    ]).flat();
    const request = buildAnswerRequest({ mode: "customer-service", profile: blank, history, question: "怎么退货" });
    expect(request.messages).toHaveLength(14);
    expect(request.messages[1]).toEqual({ role: "user", content: "<question>问题5</question>" });
    expect(request.messages[2]).toEqual({ role: "assistant", content: "**回答5**\n（讲过：要点5）" });
    expect(request.messages[13]).toEqual({ role: "user", content: "<question>怎么退货</question>" });
    expect(request.temperature).toBe(0.3);
  });
});

describe("other requests", () => {
  it("sends a general conversation's history unchanged, without limits", async () => {
    const { buildAnswerRequest } = await builder([]);
    const history: ChatMessage[] = [
      { role: "user", content: "x".repeat(2000) },
      { role: "assistant", content: "first line\nsecond line" },
    ];
    const request = buildAnswerRequest({ mode: "general", profile: blank, history, question: "再说说" });
    expect(request).toEqual({
      messages: [
        { role: "system", content: "你是一个友好、专业的 AI 助手。请用简洁、清晰的语言回答问题，必要时提供示例或建议。" },
        ...history,
        { role: "user", content: "再说说" },
      ],
    });
  });

  it("hands screenshots, page texts and written problems to the screenshot builder", async () => {
    const { buildAnswerRequest, setScreenRequestBuilder } = await builder([]);
    const base = { mode: "interview" as const, profile: blank, history: [], question: "solve" };
    expect(() => buildAnswerRequest({ ...base, written: true })).toThrow();

    const screen = vi.fn(() => ({ messages: [], maxTokens: 4000, temperature: 0.2 }));
    setScreenRequestBuilder(screen);
    for (const extra of [{ images: ["data:image/png;base64,AA"] }, { pages: ["page text"] }, { written: true }]) {
      expect(buildAnswerRequest({ ...base, ...extra })).toEqual({ messages: [], maxTokens: 4000, temperature: 0.2 });
    }
    expect(screen).toHaveBeenCalledTimes(3);
    expect(screen.mock.calls[1]).toEqual([{ ...base, images: [], pages: ["page text"] }]);
    expect(buildAnswerRequest({ ...base, images: [], pages: [] }).maxTokens).toBe(800);
  });
});
