import { describe, expect, it } from "vitest";
import { cleanTranscription } from "./clean";
import { segmentDurationMs } from "./duration";
import { extractHotwords } from "./hotwords";
import { LanguageStreak } from "./languageStreak";
import { isReliablePiece } from "./reliability";

describe("cleaning", () => {
  it.each([
    // hallucinations over silence
    ["thank you for watching", ""],
    ["Thank you so much!!", ""],
    ["Thanks for watching.", ""],
    ["Please subscribe to my channel", ""],
    ["you", ""],
    ["Bye.", ""],
    ["谢谢观看。", ""],
    ["谢谢大家收听！", ""],
    ["字幕由 Amara.org 社区提供", ""],
    ["请不吝点赞 订阅 转发", ""],
    ["以下是普通话的句子，使用简体中文。", ""],
    ["可能出现的词：幂等、分布式", ""],
    ["。。。", ""],
    ["123 456", ""],
    // genuine speech is kept
    ["thank you, that was a great answer", "thank you, that was a great answer"],
    ["谢谢你的回答，下一个问题", "谢谢你的回答，下一个问题"],
    // prompt echoes and noise words
    ["你好，使用简体中文。", "你好。"],
    ["你说一下 使用简单中", "你说一下"],
    ["Technical interview: terms: what is Redis", "what is Redis"],
    ["Terms: how do you scale", "how do you scale"],
    ["Term, what is a cache", "what is a cache"],
    ["so. Termin, explain it", "so. explain it"],
    ["Terms of service matter", "Terms of service matter"],
    ["Terms and conditions", "Terms and conditions"],
    ["the term limit", "the term limit"],
    ["Terminal output", "Terminal output"],
    // lone full-width letters and digits
    ["我们用Ｒ 来做", "我们用 来做"],
    ["版本ＡＢ测试", "版本ＡＢ测试"],
    ["型号Ａ1", "型号Ａ1"],
    // corrections
    ["我们用了分布试锁和融断", "我们用了分布式锁和熔断"],
    ["接口要密等", "接口要幂等"],
    ["保密等级", "保密等级"],
    ["限留和溶断", "限流和熔断"],
    ["缓存机穿和缓存串透", "缓存击穿和缓存穿透"],
    ["HashMap 现成不安全", "HashMap 线程不安全"],
    ["分酷分表", "分库分表"],
    ["How do you avoid a cash stampede?", "How do you avoid a cache stampede?"],
    ["Cash-aside pattern", "cache-aside pattern"],
    ["our cash flow", "our cash flow"],
    ["explain the Kapp theorem", "explain the CAP theorem"],
    ["what is cat's theorem", "what is CAP theorem"],
  ])("%s -> %s", (input, output) => {
    expect(cleanTranscription(input)).toBe(output);
  });
});

describe("reliability of a verbose piece", () => {
  it.each([
    [{ avg_logprob: -1.2 }, false],
    [{ avg_logprob: -0.4, no_speech_prob: 0.7 }, true],
    [{ avg_logprob: -0.6, no_speech_prob: 0.7 }, false],
    [{ avg_logprob: -0.1, compression_ratio: 2.5 }, false],
    [{ avg_logprob: -0.1, compression_ratio: 2.4 }, true],
    [{}, true],
  ])("%j -> %s", (piece, reliable) => expect(isReliablePiece(piece)).toBe(reliable));
});

describe("segment duration", () => {
  it.each([
    ["A".repeat(64_058) + "==", 1500],
    ["A".repeat(64_059) + "=", 1500],
    ["A".repeat(40), 0],
  ])("base64 of %#", (b64, ms) => expect(segmentDurationMs(b64)).toBe(ms));
});

describe("hotwords", () => {
  it("orders by count then first appearance, skips stop words and single letters", () => {
    const resume = "Experience with Redis and Kafka. Kafka streams, Kafka Connect. C and gRPC, Node.js, k8s.";
    const words = extractHotwords(resume, "Team work with gRPC", undefined);
    expect(words.slice(0, 2)).toEqual(["Kafka", "gRPC"]);
    expect(words).toEqual(expect.arrayContaining(["Redis", "Node.js", "k8s", "streams", "Connect"]));
    expect(words.map((w) => w.toLowerCase())).not.toEqual(expect.arrayContaining(["experience"]));
    expect(words).not.toContain("C");
    expect(words).not.toContain("Team");
    expect(words).not.toContain("with");
  });

  it("keeps at most 30 and counts letter cases apart", () => {
    const text = Array.from({ length: 40 }, (_, i) => `tool${i}x`).join(" ") + " Java java";
    const words = extractHotwords(text);
    expect(words).toHaveLength(30);
    expect(extractHotwords("Java java Java")).toEqual(["Java", "java"]);
  });
});

describe("LanguageStreak", () => {
  const en = "How would you design the cache layer";
  const zh = "你们的缓存是怎么设计的";
  it("switches after three in a row; another language restarts the count; unclear texts change nothing", () => {
    const s = new LanguageStreak();
    s.observe(en);
    s.observe(en);
    s.observe(zh);
    s.observe(en);
    s.observe(en);
    expect(s.language).toBeUndefined();
    s.observe("short text");
    s.observe(en);
    expect(s.language).toBe("en");
    expect(s.selfLanguage("zh")).toBe("en");
    s.observe(zh);
    s.observe(zh);
    expect(s.language).toBe("en");
    s.observe(zh);
    expect(s.language).toBe("zh");
    expect(s.selfLanguage("auto")).toBe("auto");
    expect(s.selfLanguage("en")).toBe("en");
    s.reset();
    expect(s.language).toBeUndefined();
  });
});
