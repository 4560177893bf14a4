import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { AnswerCard, type AnswerPair } from "./AnswerCard";
import { mount, type Mounted } from "../../base/lib/dom.testutil";
import { markdownRenderer } from "./GfmMarkdown";

// Drawn as after start: the Markdown renderer runs once the first screen has painted.
beforeAll(() => markdownRenderer.load());

let view: Mounted | undefined;
const writeText = vi.fn<(text: string) => Promise<void>>();

beforeEach(() => {
  setUiLanguage("en");
  writeText.mockReset().mockResolvedValue(undefined);
  Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
});
afterEach(() => {
  view?.unmount();
  view = undefined;
  vi.useRealTimers();
});

const pair = (answer: string, question = "Why?"): AnswerPair => ({ id: "a1", question, answer });
const card = (answer: string, streaming = false, fontScale: 0 | 1 | 2 = 1) =>
  (view = mount(<AnswerCard pair={pair(answer)} streaming={streaming} fontScale={fontScale} />));
const text = (id: string) => view!.byTestId(id)?.textContent;
const carets = () => view!.all('[data-testid="streaming-caret"]');

describe("AnswerCard", () => {
  it("lays out opener, keyword points, example, closing and footnote", () => {
    card(
      "**Start with the result**.\n- **Scale**: 10x users\n- uses `Redis`\nExample: the cache\nTo wrap up: it worked\n(from the resume)",
      false,
      2,
    );
    expect(view!.container.querySelector("section")!.getAttribute("aria-label")).toBe("Answer");
    expect(text("answer-question")).toBe("QWhy?");
    const opener = view!.byTestId("answer-opener")!;
    expect(opener.textContent).toBe("Start with the result");
    expect(opener.style.fontSize).toBe("24px");
    const points = view!.all('[data-testid="answer-points"] li');
    expect(points.map((li) => li.textContent)).toEqual(["Scale: 10x users", "uses Redis"]);
    expect(points[0].querySelector('[data-kind="keyword"]')!.textContent).toBe("Scale");
    expect(points[1].querySelector("code")!.textContent).toBe("Redis");
    expect(text("answer-example")).toBe("e.g.the cache");
    expect(text("answer-closing")).toBe("it worked");
    expect(text("answer-footnote")).toBe("from the resume");
    expect(view!.byTestId("answer-footnote")!.style.fontSize).toBe("14px");
  });

  it("shows the note in the UI language's parentheses", () => {
    card("(Assuming Python 3) **Idea**");
    expect(text("answer-note")).toBe("(Assuming Python 3)");
    view!.unmount();
    setUiLanguage("zh");
    card("(Assuming Python 3) **Idea**");
    expect(text("answer-note")).toBe("（Assuming Python 3）");
  });

  it("puts the caret after the last part present while streaming", () => {
    card("**Opener**", true);
    expect(view!.byTestId("answer-opener")!.querySelector('[data-testid="streaming-caret"]')).not.toBeNull();
    view!.render(<AnswerCard pair={pair("**Opener**\n- one\n- two")} streaming fontScale={1} />);
    expect(carets()).toHaveLength(1);
    expect(view!.all("li")[1].querySelector('[data-testid="streaming-caret"]')).not.toBeNull();
    view!.render(<AnswerCard pair={pair("**Opener**\n- one\n- two")} streaming={false} fontScale={1} />);
    expect(carets()).toHaveLength(0);
  });

  it("shows a half-streamed bold run without a stray marker", () => {
    card("要点：**关键", true);
    expect(view!.byTestId("answer-opener")!.textContent).toBe("要点：关键");
  });

  it("shows the writing notice for an empty streaming answer", () => {
    card("", true);
    expect(text("answer-writing")).toBe("Writing the answer…");
  });

  it("renders an answer of only code as Markdown with a copy button that copies the trimmed code", async () => {
    vi.useFakeTimers();
    card("```python\nprint(1)   \n```");
    expect(view!.byTestId("answer-card")!.dataset.structured).toBe("false");
    const copy = view!.container.querySelector<HTMLButtonElement>('[data-testid="code-block"] button')!;
    expect(copy.getAttribute("aria-label")).toBe("Copy code");
    await act(async () => copy.click());
    expect(writeText).toHaveBeenCalledWith("print(1)");
    expect(copy.dataset.copied).toBe("true");
    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(copy.dataset.copied).toBe("false");
  });

  it("a refused clipboard changes nothing", async () => {
    writeText.mockRejectedValue(new Error("denied"));
    card("**Code**\n```js\nx()\n```");
    const copy = view!.container.querySelector<HTMLButtonElement>('[data-testid="answer-code"] button')!;
    await act(async () => copy.click());
    expect(copy.dataset.copied).toBe("false");
  });

  it("falls back to Markdown for a table, keeping links and showing HTML as text", () => {
    card('See [docs](https://example.com) <b>bold</b> <img src=x onerror="alert(1)">\n\n| a | b |\n|---|---|\n| 1 | 2 |');
    const md = view!.byTestId("answer-markdown")!;
    expect(md.querySelector("table")).not.toBeNull();
    const link = md.querySelector("a")!;
    expect([link.getAttribute("href"), link.textContent]).toEqual(["https://example.com", "docs"]);
    expect(md.querySelector("b, img")).toBeNull();
    expect(md.textContent).toContain('<b>bold</b> <img src=x onerror="alert(1)">');
  });

  it("shows HTML inside structured lines as text", () => {
    card("**Hi** <script>x</script>\n- <i>point</i>");
    expect(view!.container.querySelector("script, i")).toBeNull();
    expect(view!.all("li")[0].textContent).toBe("<i>point</i>");
  });

  it("marks an interrupted answer and drops the marker from the text", () => {
    card("**Opener**\n- one\n_(interrupted)_");
    expect(text("answer-interrupted")).toBe("(interrupted)");
    expect(view!.container.textContent).not.toContain("_(");
    view!.unmount();
    card("| a |\n_（已中断）_");
    expect(text("answer-markdown")).not.toContain("已中断");
    expect(text("answer-interrupted")).toBe("(interrupted)");
  });
});
