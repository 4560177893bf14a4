import { describe, expect, it } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { buildPhoneAnswers, screenProfileName, type AnswerOrigin, type PhoneChatMessage } from "./phoneAnswers";

const user = (id: string, content = `q${id}`): PhoneChatMessage => ({ id, role: "user", content });
const bot = (id: string, content = `a${id}`): PhoneChatMessage => ({ id, role: "assistant", content });
const ai = (): AnswerOrigin => ({ source: "ai" });

describe("buildPhoneAnswers", () => {
  it("pairs each question with the reply right after it", () => {
    const origin = (q: string): AnswerOrigin => (q === "q1" ? { source: "prepared", library: "Java" } : { source: "related" });
    expect(buildPhoneAnswers([user("1"), bot("2"), user("3"), user("4"), bot("5")], false, origin)).toEqual([
      { id: "1", index: 1, question: "q1", answer: "a2", done: true, source: "prepared", library: "Java" },
      { id: "3", index: 2, question: "q3", answer: "", done: false, source: "related" },
      { id: "4", index: 3, question: "q4", answer: "a5", done: true, source: "related" },
    ]);
  });

  it("marks only the last streaming reply as not done", () => {
    const messages = [user("1"), bot("2"), user("3"), bot("4", "partial")];
    expect(buildPhoneAnswers(messages, true, ai).map((a) => a.done)).toEqual([true, false]);
    expect(buildPhoneAnswers(messages, false, ai).map((a) => a.done)).toEqual([true, true]);
  });

  it("a trailing question without a reply stays not done while streaming elsewhere", () => {
    const answers = buildPhoneAnswers([user("1"), bot("2"), user("3")], true, ai);
    expect(answers.map((a) => [a.answer, a.done])).toEqual([
      ["a2", true],
      ["", false],
    ]);
  });

  it("ignores assistant messages with no question before them", () => {
    expect(buildPhoneAnswers([bot("0"), user("1"), bot("2")], false, ai).map((a) => a.id)).toEqual(["1"]);
  });
});

it("names the profile by its trimmed name, else the default label", () => {
  setUiLanguage("en");
  expect(screenProfileName({ name: "  Alex " })).toBe("Alex");
  expect(screenProfileName({ name: " " })).toBe("Default profile");
  expect(screenProfileName(undefined)).toBeUndefined();
  setUiLanguage("zh");
  expect(screenProfileName({ name: "" })).toBe("默认档案");
});
