import { act } from "react";
import { afterEach, expect, it } from "vitest";
import { mount, type Mounted } from "../../base/lib/dom.testutil";
import { GfmMarkdown, markdownRenderer } from "./GfmMarkdown";

let view: Mounted | undefined;
afterEach(() => view?.unmount());

it("shows the text as it is until the renderer has loaded, then as Markdown", async () => {
  const text = "**Short answer** and a [link](https://example.com)\n\n| a |\n|---|\n| b |";
  view = mount(<GfmMarkdown text={text} components={{}} />);
  expect(view.container.textContent).toBe(text);
  expect(view.all("strong, a, table")).toHaveLength(0);

  await act(() => markdownRenderer.load());
  expect(view.container.querySelector("strong")!.textContent).toBe("Short answer");
  expect(view.container.querySelector("a")!.getAttribute("href")).toBe("https://example.com");
  expect(view.container.querySelector("td")!.textContent).toBe("b");
});
