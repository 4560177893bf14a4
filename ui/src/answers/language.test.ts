import { describe, expect, it } from "vitest";
import type { ChatMessage } from "../services/providers";
import { detectAnswerLanguage, forceEnglish, isEnglishQuestion } from "./language";

describe("language checks", () => {
  it.each([
    ["Why Kafka?", true],
    ["为什么用 Kafka？", false],
    ["12345?", false],
    ["", false],
  ])("isEnglishQuestion(%j) is %s", (text, english) => {
    expect(isEnglishQuestion(text)).toBe(english);
  });

  it.each([
    ["**我做过的项", "pending"],
    ["**我做过的项目", "chinese"],
    ["For safe OTA, I used a pair", "pending"],
    ["For safe OTA, I used a pairs", "english"],
    ["Kafka 消息队列很好用 and reliable enough", "chinese"],
  ])("detectAnswerLanguage(%j) is %s", (text, language) => {
    expect(detectAnswerLanguage(text)).toBe(language);
  });
});

describe("forceEnglish", () => {
  const IMPORTANT = "IMPORTANT: Your previous attempt was in Chinese. Answer in English only, every line.";

  it("adds the interview language block to the system message and the sentence to the question", () => {
    const messages: ChatMessage[] = [
      { role: "system", content: "[PERSONA]" },
      { role: "user", content: "<question>q0</question>" },
      { role: "assistant", content: "a0" },
      { role: "user", content: "<question>Why?</question>" },
    ];
    const retry = forceEnglish(messages);
    expect(retry[0].content).toBe(
      "[PERSONA]\n\n[LANGUAGE]\nThe question is in English. Write the whole answer in English, including the first line. The Chinese examples above only show the style; never answer in Chinese.\n" +
        IMPORTANT,
    );
    expect(retry.slice(1, 3)).toEqual(messages.slice(1, 3));
    expect(retry[3].content).toBe("<question>Why?</question>\n" + IMPORTANT);
    expect(messages[0].content).toBe("[PERSONA]"); // the first attempt's messages stay as they were
  });

  it("leaves a last message alone that is not a text question", () => {
    const messages: ChatMessage[] = [
      { role: "user", content: "q" },
      { role: "assistant", content: "a" },
    ];
    expect(forceEnglish(messages)).toEqual(messages);
    const parts: ChatMessage[] = [{ role: "user", content: [{ type: "text", text: "q" }] }];
    expect(forceEnglish(parts)).toEqual(parts);
    expect(forceEnglish([{ role: "user", content: "q" }])).toEqual([{ role: "user", content: "q\n" + IMPORTANT }]);
  });
});
