import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { PagesBar, pagesBarLastCount, type PagesBarProps } from "./PagesBar";
import { useScreenshotSolving, type ScreenshotSolving } from "./useScreenshotSolving";

const pages = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `p${i}`, image: `data:image/jpeg;base64,${i}` }));
const noop = () => {};
const bar = (props: Partial<PagesBarProps>) => (
  <PagesBar
    pages={[]}
    lastCount={0}
    capturing={false}
    onAddPage={noop}
    onRemovePage={noop}
    onClear={noop}
    onSolve={noop}
    onExtendLast={noop}
    {...props}
  />
);

let mounted: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => {
  mounted?.unmount();
  mounted = undefined;
  setUiLanguage("zh");
});

const button = (id: string) => mounted!.byTestId(id) as HTMLButtonElement;

describe("PagesBar", () => {
  it("shows nothing without pages or a last problem", () => {
    mounted = mount(bar({}));
    expect(mounted.container.innerHTML).toBe("");
  });

  it.each([
    [2, false, false],
    [2, true, true],
    [8, false, true],
  ])("offers redo for %i earlier pages (capturing %s): disabled %s", (lastCount, capturing, disabled) => {
    const onExtendLast = vi.fn();
    mounted = mount(bar({ lastCount, capturing, onExtendLast }));
    expect(mounted.container.textContent).toContain("Is there another page?");
    expect(button("pages-extend-button").disabled).toBe(disabled);
    expect(button("pages-extend-button").title).toBe(
      `Go to the next page, then click here (Ctrl+Shift+3): answers again using the earlier pages (${lastCount}) too`,
    );
    expect(mounted.byTestId("pages-spinner") !== null).toBe(capturing);
  });

  it("lists pages numbered from 1 and removes the one clicked", () => {
    const onRemovePage = vi.fn();
    mounted = mount(bar({ pages: pages(3), onRemovePage }));
    expect(mounted.byTestId("pages-heading")?.textContent).toBe("Pages captured: 3(up to 8)");
    expect(mounted.all("img").map((i) => i.getAttribute("alt"))).toEqual(["Page 1", "Page 2", "Page 3"]);
    click(mounted.container.querySelector('[aria-label="Remove page 2"]'));
    expect(onRemovePage).toHaveBeenCalledWith("p1");
    expect(button("pages-solve").textContent).toBe("Solve (3)");
    expect(mounted.byTestId("pages-hint")?.textContent).toBe("Ctrl+Shift+2 add · Ctrl+Shift+Enter solve");
  });

  it("at 8 pages says the limit is reached and disables adding, in Chinese too", () => {
    setUiLanguage("zh");
    mounted = mount(bar({ pages: pages(8) }));
    expect(mounted.byTestId("pages-heading")?.textContent).toBe("题目已截 8 页（已到上限）");
    expect(button("pages-add").disabled).toBe(true);
    expect(button("pages-solve").disabled).toBe(false);
    expect(button("pages-solve").textContent).toBe("开始解答（8 页）");
  });
});

describe("pagesBarLastCount", () => {
  const user = (content: string) => ({ role: "user", content });
  it.each([
    [false, [user("📷 Screenshot (2 pages)"), { role: "assistant", content: "a" }], 2],
    [true, [user("📷 Screenshot (2 pages)")], 0],
    [false, [user("📷 Screenshot"), user("typed question")], 0],
  ])("loading %s -> %i", (loading, messages, count) => {
    expect(pagesBarLastCount(["a", "b"], loading, messages)).toBe(count);
  });
});

describe("useScreenshotSolving", () => {
  let solving: ScreenshotSolving | undefined;
  function Harness({ invoke }: { invoke: (cmd: string) => Promise<unknown> }) {
    const s = useScreenshotSolving({
      sendMessage: () => Promise.resolve(true),
      onError: noop,
      inLiveScenario: () => true,
      switchToInterview: noop,
      openLivePanel: noop,
      extraText: () => "",
      clearQuestionBox: noop,
      captureDeps: { invoke, isInShell: () => true },
    });
    solving = s;
    return bar({ pages: s.pages, capturing: s.capturing, lastCount: 0 });
  }

  it("shows the capturing state while a page is taken, then the page", async () => {
    let resolve!: (v: unknown) => void;
    const invoke = vi.fn(() => new Promise((r) => (resolve = r)));
    mounted = mount(<Harness invoke={invoke} />);
    act(() => {
      solving!.addPageChecked("data:image/jpeg;base64,first");
    });
    let pending!: Promise<void>;
    act(() => {
      pending = solving!.capturePage();
    });
    expect(invoke).toHaveBeenCalledWith("capture_screen");
    expect(solving!.capturing).toBe(true);
    expect(button("pages-add").disabled).toBe(true);
    expect(mounted.byTestId("pages-spinner")).not.toBeNull();
    await act(async () => {
      resolve({ dataUrl: "data:image/jpeg;base64,second", width: 1, height: 1, source: "screen", title: "" });
      await pending;
    });
    expect(solving!.capturing).toBe(false);
    expect(solving!.pendingImages()).toEqual(["data:image/jpeg;base64,first", "data:image/jpeg;base64,second"]);
    expect(mounted.all('[data-testid="pages-thumb"]')).toHaveLength(2);
  });
});
