import { describe, expect, it } from "vitest";
import { parseClassification } from "./classification";
import { prefilter } from "./prefilter";
import { questionSignal } from "./questionSignal";
import { textDiffers } from "./textDiffers";

const longSharing =
  "Before we go on I want to mention that last year our team built a system where users could share screen recordings with support agents and we had to think hard about storage costs privacy and how long to keep the files around so what would you do";

describe("pre-filter", () => {
  it.each([
    ["好的，稍等一下。", "chitchat"],
    ["嗯？", "chitchat"],
    ["嗯嗯，对对！好", "chitchat"],
    ["OK.  Thank   you", "chitchat"],
    ["为啥？", null],
    ["好", "too-short"],
    ["a b c", "too-short"],
    ["好的我们开始吧", "chitchat"],
    ["好的我们开始讲项目", null],
    ["Can you see my screen now?", "logistics"],
    ["Could you unshare and share your screen again please", "logistics"],
    ["you are on mute", "logistics"],
    ["我这边看不到你的屏幕了", "logistics"],
    ["hidden cache layers", null],
    [longSharing, null],
    ["Tell me about the sharing economy", null],
  ])("%s -> %s", (text, reason) => expect(prefilter(text)).toBe(reason));

  it("stays fast on long runs of repeated phrases", () => {
    const started = performance.now();
    expect(prefilter("嗯".repeat(5000) + "什么是幂等")).toBeNull();
    expect(performance.now() - started).toBeLessThan(1000);
  });
});

describe("classifier output parsing", () => {
  const text = "what is CAP theorem";
  it.each([
    [
      'Sure! Here is my verdict:\n{"is_question": true, "type": "technical", "question": " What is the CAP theorem? "}\nHope it helps {ok}',
      null, // the span reaches the last brace, which is not valid JSON
    ],
    [
      'Sure! {"is_question": true, "type": "technical", "question": " What is the CAP theorem? "} done',
      { isQuestion: true, type: "technical", question: "What is the CAP theorem?", source: "llm" },
    ],
    ['{"is_question": "yes", "type": "technical"}', null],
    ["no json here", null],
    ['{"is_question": true, "type": "chitchat", "question": "hi"}', { isQuestion: false, type: "chitchat", question: "hi", source: "llm" }],
    ['{"is_question": true, "type": "objection"}', { isQuestion: true, type: "technical", question: text, source: "llm" }],
    ['{"is_question": false, "type": "complaint", "question": ""}', { isQuestion: false, type: "chitchat", question: text, source: "llm" }],
    [
      '{"is_question": true, "type": "technical", "question": "什么是 CAP 定理？"}',
      { isQuestion: true, type: "technical", question: text, source: "llm" },
    ],
  ])("%s", (raw, verdict) => expect(parseClassification(raw, text)).toEqual(verdict));

  it("keeps a Chinese rewrite of a Chinese text", () => {
    expect(parseClassification('{"is_question": true, "question": "什么是幂等？"}', "什么是密等")?.question).toBe("什么是幂等？");
  });
});

describe("question signal", () => {
  it.each([
    ["So my next question is how you scaled the service", "strong", "So my next question is how you scaled the service"],
    ["Thanks. My first question for you would be: why Rust?", "strong", "My first question for you would be: why Rust?"],
    ["My last question is about the same as before", null, null],
    ["好的。下一个问题是，你怎么做限流", "strong", "下一个问题是，你怎么做限流"],
    ["第3个问题：讲讲你的项目", "strong", "第3个问题：讲讲你的项目"],
    ["OK, so, please walk me through your design.", "strong", "OK, so, please walk me through your design."],
    ["那么，请你先介绍一下这个项目", "strong", "那么，请你先介绍一下这个项目"],
    ["Is it done?", "weak", "Is it done?"],
    ["Done?", null, null],
    ["你们的数据量大吗？", "weak", "你们的数据量大吗？"],
    ["对吗？", null, null],
    ["We went with Postgres.", null, null],
    ["   ...   ", null, null],
  ])("%s", (text, strength, sentence) => {
    const signal = questionSignal(text);
    expect(signal === null ? null : [signal.strength, signal.sentence]).toEqual(strength === null ? null : [strength, sentence]);
  });
});

describe("text differs", () => {
  it.each([
    ["What is the CAP theorem?", "what is the cap theorem", false],
    ["What is the CAP theorem?", "What is the CAP theorem and PACELC?", true],
    ["请你介绍一下 Redis 的持久化", "介绍 Redis 持久化", false],
    ["讲讲 Redis 的持久化机制和主从复制", "讲讲 Redis 的集群", true],
  ])("%s | %s -> %s", (a, b, differs) => expect(textDiffers(a, b)).toBe(differs));
});
