import { describe, expect, it } from "vitest";
import { parseAnswer } from "./parseAnswer";

describe("parseAnswer", () => {
  it("takes a bold first line as the opener and the marked lines as points", () => {
    expect(parseAnswer("**先说结论**。\n- 点一\n- 点二")).toMatchObject({
      opener: "先说结论",
      points: ["点一", "点二"],
      structured: true,
      interrupted: false,
    });
  });

  it("takes an interpretation note out of the first line", () => {
    expect(parseAnswer("（按 Python 3 理解）**思路**")).toMatchObject({ note: "按 Python 3 理解", opener: "思路" });
    expect(parseAnswer("(Assuming a sorted array)\n**Binary search**")).toMatchObject({
      note: "Assuming a sorted array",
      opener: "Binary search",
    });
  });

  it.each([
    ["1) first", ["first"], []],
    ["2、 第二", ["第二"], []],
    ["• dot", ["dot"], []],
    ["2、第二", [], ["2、第二"]],
    ["1.5 million users", [], ["1.5 million users"]],
  ])("after an opener, %j is a point or an extra line", (line, points, extra) => {
    const parsed = parseAnswer(`Opener\n${line}`);
    expect(parsed.points).toEqual(points);
    expect(parsed.extra).toEqual(extra);
  });

  it("a line in parentheses is a footnote after the opener, and the opener when first", () => {
    expect(parseAnswer("Opener\n(source: resume)")).toMatchObject({ opener: "Opener", footnotes: ["source: resume"] });
    expect(parseAnswer("(source: resume)\nnext")).toMatchObject({ opener: "(source: resume)", extra: ["next"], footnotes: [] });
  });

  it("keeps the last closing and example", () => {
    const parsed = parseAnswer("Opener\n- a\nE.g.: one\nFor example：two\n总结：first\nIn summary: second");
    expect(parsed).toMatchObject({ example: "two", closing: "second", points: ["a"] });
  });

  it.each([
    ["a table row in the prose", "Compare:\n| a | b |\n|---|---|\n| 1 | 2 |"],
    ["only a code fence", "```python\nprint(1)\n```"],
  ])("falls back to Markdown for %s", (_, text) => {
    expect(parseAnswer(text).structured).toBe(false);
  });

  it("keeps everything from the first fence on as code", () => {
    const parsed = parseAnswer("**Use a heap**\n- O(n log k)\n\n  ```js\nheap()\n```\nafter\n");
    expect(parsed).toMatchObject({ opener: "Use a heap", points: ["O(n log k)"], structured: true });
    expect(parsed.code).toBe("```js\nheap()\n```\nafter");
  });

  it.each([
    ["answer\n_（已中断）_", true],
    ["answer\n_(interrupted)_  ", true],
    ["answer\n_（interrupted)_", true],
    ["answer\n_(Interrupted)_", false],
  ])("recognises the interrupted marker in %j: %s", (text, interrupted) => {
    const parsed = parseAnswer(text);
    expect(parsed.interrupted).toBe(interrupted);
    if (interrupted) expect(parsed).toMatchObject({ opener: "answer", extra: [] });
  });
});
