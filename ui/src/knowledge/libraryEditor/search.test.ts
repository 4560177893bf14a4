import { describe, expect, it } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import type { KnowledgeItem } from "..";
import { exportFileName, libraryDisplayName } from "./names";
import { matchingEntries } from "./search";

const entry = (id: string, question: string, answer = "", tags = ""): KnowledgeItem => ({
  id,
  question,
  answer,
  tags,
  source: "manual",
  updatedAt: 1,
});

const entries = [
  entry("bug", "Tell me about the hardest bug you fixed", "A race in the SPI driver.", "debugging"),
  entry("leave", "你为什么离职？", "想找更大的平台。", "动机"),
  entry("team", "Conflict in a team", "We disagreed on the design.", "Behavioral"),
];

describe("matchingEntries", () => {
  it.each([
    ["blank search shows everything in store order", "   ", ["bug", "leave", "team"]],
    ["substring in any field, any case", "SPI DRIVER", ["bug"]],
    ["substring across the tags", "behav", ["team"]],
    ["tokens in another order and form, not a substring", "bugs hardest", ["bug"]],
    ["a synonym through the tokenizer", "difficult bug", ["bug"]],
    ["every token is needed", "hardest design", []],
    ["Chinese character pairs", "离职原因", []],
    ["Chinese substring", "离职", ["leave"]],
    ["one Latin letter matches only as a substring", "z", []],
    ["one Latin letter inside words", "v", ["bug", "team"]],
  ])("%s", (_case, search, ids) => {
    expect(matchingEntries(entries, search).map((e) => e.id)).toEqual(ids);
  });
});

describe("file and display names", () => {
  it.each([
    ["Embedded / RTOS: core", "Embedded _ RTOS_ core.md"],
    ['  a\\b*c?d"e<f>g|h  ', "a_b_c_d_e_f_g_h.md"],
    ["   ", "zorv-library.md"],
    ["", "zorv-library.md"],
  ])("exports %j as %j", (name, file) => {
    expect(exportFileName(name)).toBe(file);
  });

  it("calls a blank library untitled in the current language", () => {
    setUiLanguage("zh");
    expect(libraryDisplayName("  ")).toBe("未命名问答库");
    setUiLanguage("en");
    expect([libraryDisplayName(" \t"), libraryDisplayName("  Backend ")]).toEqual(["Untitled library", "Backend"]);
  });
});
