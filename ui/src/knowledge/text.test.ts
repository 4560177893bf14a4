import { describe, expect, it } from "vitest";
import { exportLibraryMarkdown, parseLibraryText } from "./text";
import type { KnowledgeBase } from "./types";

const qa = (question: string, answer: string, tags = "") => ({ question, answer, tags, source: "import" });

describe("parseLibraryText", () => {
  it.each([
    [
      "one line with all three labels",
      "Q: 你为什么离职？ A: 想找更大的平台。 Tags: 动机",
      [qa("你为什么离职？", "想找更大的平台。", "动机")],
    ],
    ["labels in any case, spaces and full-width colons", "question ：  Q1\nANSWER:A1\n关键词： k1", [qa("Q1", "A1", "k1")]],
    ["Chinese labels", "问题：为什么\n答案：因为\n标签：原因", [qa("为什么", "因为", "原因")]],
    ["a label inside a line needs exact case and a space after the colon", "Q: plan a: b A:c", [qa("plan a: b A:c", "")]],
    [
      "plain lines continue the question until an answer label",
      "Q: line one\nline two\nA: ans\nmore",
      [qa("line one\nline two", "ans\nmore")],
    ],
    [
      "tags continue on following lines until an empty line",
      "Q: q\nA: a\nTags: x\ny\n\nback to answer",
      [qa("q", "a\nback to answer", "x y")],
    ],
    ["a tags label inside a plain answer line", "Q: q\nA: a Tags: t", [qa("q", "a", "t")]],
    [
      "a rule closes the entry; lines outside entries are ignored",
      "intro\nQ: one\nA: 1\n***\nstray\nQ: two\nA: 2",
      [qa("one", "1"), qa("two", "2")],
    ],
    [
      "level-two to six headings open entries whose text is the answer",
      "## 自我介绍\n我是……\n###### Six\nsix",
      [qa("自我介绍", "我是……"), qa("Six", "six")],
    ],
    ["CR LF and lone CR line ends", "Q: a\r\nA: b\rQ: c\r\nA: d", [qa("a", "b"), qa("c", "d")]],
    ["an entry with neither question nor answer is dropped", "Q: \nA: \n---\nQ: kept", [qa("kept", "")]],
  ])("%s", (_name, text, entries) => {
    expect(parseLibraryText(text).entries).toEqual(entries);
  });

  it("takes a leading level-one heading as the name; a later one is ordinary text", () => {
    const parsed = parseLibraryText("# 面试题库\n\nQ: q\nA: a\n# not a name\nstill answer");
    expect(parsed).toEqual({ name: "面试题库", entries: [qa("q", "a\n# not a name\nstill answer")] });
  });

  it("gives nothing for text without entries", () => {
    expect(parseLibraryText("just some notes\nwithout labels")).toEqual({ name: "", entries: [] });
  });
});

describe("exportLibraryMarkdown", () => {
  const library: KnowledgeBase = {
    id: "kb-1",
    name: "My track",
    updatedAt: 1,
    entries: [
      { id: "k-1", question: "Why leave?", answer: "Growth.\nAnd scope.", tags: "motivation, 动机", source: "manual", updatedAt: 1 },
      { id: "k-2", question: "最难的问题", answer: "OTA 回滚", tags: "", source: "review", updatedAt: 1 },
    ],
  };

  it("writes the name, then entries separated by rules, ending with a new line", () => {
    expect(exportLibraryMarkdown(library)).toBe(
      "# My track\n\nQ: Why leave?\nA: Growth.\nAnd scope.\nTags: motivation, 动机\n\n---\n\nQ: 最难的问题\nA: OTA 回滚\n",
    );
  });

  it("reads back to the same name and entries", () => {
    const parsed = parseLibraryText(exportLibraryMarkdown(library));
    expect(parsed.name).toBe(library.name);
    expect(parsed.entries).toEqual(library.entries.map((e) => qa(e.question, e.answer, e.tags)));
  });
});
