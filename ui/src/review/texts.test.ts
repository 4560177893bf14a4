import { beforeEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { cleanList, cleanText, extractJsonObject, profileBlock, reviewLanguageRule, shorten, withCause } from ".";

beforeEach(() => setUiLanguage("zh"));

describe("shorten and cleanText", () => {
  it.each([
    ["abc", 3, "abc"],
    ["abcd", 3, "abc…"],
    ["面试复盘报告", 4, "面试复盘…"],
    ["a😀b", 2, "a😀…"],
  ])("shorten(%j, %i) = %j", (text, n, expected) => {
    expect(shorten(text, n)).toBe(expected);
  });

  it.each<[unknown, number | undefined, string]>([
    ["  padded  ", undefined, "padded"],
    [" " + "x".repeat(201), undefined, "x".repeat(200) + "…"],
    ["  abcdef ", 3, "abc…"],
    [42, undefined, ""],
    [null, undefined, ""],
    [["a"], undefined, ""],
  ])("cleanText(%j, %s) = %j", (value, limit, expected) => {
    expect(cleanText(value, limit)).toBe(expected);
  });

  it.each<[unknown, number, string[]]>([
    [[" a ", "", "  ", 7, null, "b", "c"], 2, ["a", "b"]],
    [["y".repeat(121)], 3, ["y".repeat(120) + "…"]],
    ["not a list", 3, []],
    [{ 0: "a" }, 3, []],
  ])("cleanList(%j, %i)", (value, n, expected) => {
    expect(cleanList(value, n)).toEqual(expected);
  });
});

describe("extractJsonObject", () => {
  it.each<[string, unknown]>([
    ['{"a": 1}', { a: 1 }],
    ['Here you go:\n```json\n{"a": {"b": [1, 2]}}\n```\nHope it helps {smile}', undefined],
    ['Here you go:\n```json\n{"a": {"b": [1, 2]}}\n```\nDone.', { a: { b: [1, 2] } }],
    ["no braces at all", undefined],
    ["} backwards {", undefined],
    ['{"a": 1,}', undefined],
    ["[{}]", {}],
    ["{}", {}],
    ["null", undefined],
  ])("%j", (text, expected) => {
    expect(extractJsonObject(text)).toEqual(expected);
  });
});

describe("profileBlock", () => {
  const blank = { jobDescription: "", resume: "", projectNotes: "" };

  it("tags the parts that are not blank, JD first", () => {
    expect(profileBlock({ jobDescription: "  JD text ", resume: " \n ", projectNotes: "notes" })).toBe(
      "<jd>\nJD text\n</jd>\n<projects>\nnotes\n</projects>",
    );
    expect(profileBlock({ jobDescription: "j", resume: "r", projectNotes: "p" })).toBe(
      "<jd>\nj\n</jd>\n<resume>\nr\n</resume>\n<projects>\np\n</projects>",
    );
  });

  it("shortens each part to 2500 characters", () => {
    expect(profileBlock({ ...blank, resume: "r".repeat(2501) })).toBe(`<resume>\n${"r".repeat(2500)}…\n</resume>`);
  });

  it("says so when there is no material", () => {
    expect(profileBlock(blank)).toBe("（候选人没有填写简历、JD 和项目资料）");
  });
});

describe("language-dependent texts", () => {
  it.each([
    ["zh", "分析用中文；技术名词、问题原文中的英文保持英文。", "失败（原因：timeout）"],
    [
      "en",
      "Write every text value in English (JSON keys and enum values unchanged); keep quotes of the candidate’s words verbatim.",
      "失败 (cause: timeout)",
    ],
  ] as const)("%s", (language, rule, caused) => {
    setUiLanguage(language);
    expect(reviewLanguageRule()).toBe(rule);
    expect(withCause("失败", new Error("timeout")).message).toBe(caused);
  });

  it.each<[unknown]>([[undefined], [new Error("")], ["a string"]])("withCause without a message: %j", (cause) => {
    expect(withCause("失败", cause).message).toBe("失败");
  });
});
