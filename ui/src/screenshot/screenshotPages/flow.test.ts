import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../../base/i18n";
import { createCaptureScreenshot } from "./capture";
import { fakeFlow, shot } from "./fakeScreenshot.testutil";
import { ScreenshotPagesStore } from "./pageStore";

const img = (name: string) => shot(name).dataUrl;

beforeEach(() => setUiLanguage("en"));
afterEach(() => setUiLanguage("zh"));

describe("captureScreenshot", () => {
  it("takes one screenshot when pressed twice quickly, and clears the capturing state after", async () => {
    const { deps, screens, invoke, state } = fakeFlow();
    screens.push(shot("a"), shot("b"));
    const [first, second] = await Promise.all([deps.capture(), deps.capture()]);
    expect(first?.dataUrl).toBe(img("a"));
    expect(second).toBeUndefined();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(state.capturing).toEqual([true, false]);
    expect((await deps.capture())?.dataUrl).toBe(img("b"));
  });

  it.each([
    ["en", "截图失败：device lost", "Screenshot failed: device lost"],
    ["zh", "截图失败：device lost", "截图失败：device lost"],
    ["en", "找不到屏幕：no monitor", "No screen found: no monitor"],
  ] as const)("shows a failed capture translated (%s: %s)", async (lang, native, shown) => {
    setUiLanguage(lang);
    const { deps, screens, errors, state } = fakeFlow();
    screens.push(native);
    expect(await deps.capture()).toBeUndefined();
    expect(errors).toEqual([shown]);
    expect(state.capturing).toEqual([true, false]);
  });

  it("refuses outside the desktop shell without calling anything", async () => {
    const errors: string[] = [];
    let called = false;
    const capture = createCaptureScreenshot({
      invoke: async () => (called = true),
      isInShell: () => false,
      onError: (t) => errors.push(t),
      setCapturing: () => {},
    });
    expect(await capture()).toBeUndefined();
    expect(called).toBe(false);
    expect(errors).toEqual(["Screenshots only work in the desktop app"]);
  });
});

describe("page collection", () => {
  it("refuses an identical page in a row and a ninth page, accepts a repeat after another page", () => {
    const store = new ScreenshotPagesStore(() => crypto.randomUUID());
    expect(store.addPage("a")).toBe("added");
    expect(store.addPage("a")).toBe("duplicate");
    expect(store.addPage("b")).toBe("added");
    expect(store.addPage("a")).toBe("added");
    for (const name of ["c", "d", "e", "f", "g"]) store.addPage(name);
    expect(store.pendingImages()).toEqual(["a", "b", "a", "c", "d", "e", "f", "g"]);
    expect(store.addPage("h")).toBe("full");
    // A duplicate of the last page is reported as such even at the limit.
    expect(store.addPage("g")).toBe("duplicate");
  });

  it("removes by id keeping the order; clear keeps lastImages, reset empties both", () => {
    const store = new ScreenshotPagesStore();
    store.markSent(["old"]);
    ["a", "b", "c"].forEach((i) => store.addPage(i));
    store.removePage(store.getState().pages[1].id);
    expect(store.pendingImages()).toEqual(["a", "c"]);
    store.clearPages();
    expect(store.getState()).toEqual({ pages: [], lastImages: ["old"] });
    store.addPage("x");
    store.resetPages();
    expect(store.getState()).toEqual({ pages: [], lastImages: [] });
  });

  it("addPageChecked shows the duplicate and limit messages", () => {
    const { flow, errors, addPages } = fakeFlow();
    expect(flow.addPageChecked(img("a"))).toBe(true);
    expect(flow.addPageChecked(img("a"))).toBe(true);
    expect(errors).toEqual(["This page is identical to the previous one, so it wasn’t added"]);
    addPages("2", "3", "4", "5", "6", "7", "8");
    expect(flow.addPageChecked(img("9"))).toBe(false);
    expect(errors[1]).toBe("A problem can have up to 8 pages. Solve it or remove some first");
  });
});

describe("screenshotAndSolve", () => {
  const longTitle = "0123456789".repeat(4) + "XYZ";
  it.each([
    ["a window title", "LeetCode - Two Sum", "📷 Screenshot: LeetCode - Two Sum"],
    ["a long title", longTitle, `📷 Screenshot: ${"0123456789".repeat(4)}…`],
    ["a screen capture", "", "📷 Screenshot"],
  ])("with no pages sends one image shown with %s", async (_, title, shown) => {
    const { flow, screens, sent, pages, deps } = fakeFlow();
    screens.push(shot("a", title));
    await flow.screenshotAndSolve();
    expect(deps.openLivePanel).toHaveBeenCalled();
    expect(sent).toHaveLength(1);
    expect(sent[0].input).toBe("Solve the problem in the screenshot");
    expect(sent[0].options.images).toEqual([img("a")]);
    expect(sent[0].options.displayQuestion).toBe(shown);
    expect(pages.getState().lastImages).toEqual([img("a")]);
  });

  it.each([
    ["a new screen", "4", ["1", "2", "3", "4"], "📷 Screenshot (4 pages): Editor"],
    ["the same screen as page 3", "3", ["1", "2", "3"], "📷 Screenshot (3 pages): Editor"],
  ])("with 3 pages and %s sends the collected pages", async (_, name, expected, shown) => {
    const { flow, screens, sent, pages, errors, addPages } = fakeFlow();
    addPages("1", "2", "3");
    screens.push(shot(name, "Editor"));
    await flow.screenshotAndSolve();
    // The unchanged screen solves at once rather than reporting a duplicate page.
    expect(errors).toEqual([]);
    expect(sent.map((s) => s.options.images)).toEqual([expected.map(img)]);
    expect(sent[0].options.displayQuestion).toBe(shown);
    expect(pages.getState()).toEqual({ pages: [], lastImages: expected.map(img) });
  });

  it("with 8 pages and a new screen shows the limit and sends nothing", async () => {
    const { flow, screens, sent, errors, pages, addPages } = fakeFlow();
    addPages("1", "2", "3", "4", "5", "6", "7", "8");
    screens.push(shot("9"));
    await flow.screenshotAndSolve();
    expect(sent).toEqual([]);
    expect(errors).toEqual(["A problem can have up to 8 pages. Solve it or remove some first"]);
    expect(pages.pendingImages()).toHaveLength(8);
  });

  it("sends nothing when the capture fails, and switches to the interview scenario outside live ones", async () => {
    const { flow, screens, sent, state, deps } = fakeFlow();
    screens.push("截到的画面是空白的");
    await flow.screenshotAndSolve();
    expect(sent).toEqual([]);
    expect(deps.openLivePanel).not.toHaveBeenCalled();
    state.live = false;
    screens.push(shot("a"));
    await flow.screenshotAndSolve();
    expect(deps.switchToInterview).toHaveBeenCalledTimes(1);
    expect(sent).toHaveLength(1);
  });

  it("keeps pages and lastImages when the chat hook refuses to send", async () => {
    const { flow, screens, state, pages, addPages } = fakeFlow();
    pages.markSent([img("old")]);
    addPages("1");
    state.accept = false;
    screens.push(shot("2"));
    await flow.screenshotAndSolve();
    expect(pages.pendingImages()).toEqual([img("1"), img("2")]);
    expect(pages.getState().lastImages).toEqual([img("old")]);
  });
});

describe("solveCollected", () => {
  it("sends the box text as extra instructions from the chat column and empties the box", () => {
    const { flow, sent, state, deps, addPages } = fakeFlow();
    addPages("1", "2");
    state.extra = "  use Java ";
    flow.solveCollected();
    expect(sent[0].input).toBe("Solve the problem in the screenshot\nuse Java");
    expect(sent[0].options.displayQuestion).toBe("📷 Screenshot (2 pages): use Java");
    expect(deps.clearQuestionBox).toHaveBeenCalledTimes(1);
  });

  it("ignores the box text in the overlay and leaves the box alone", () => {
    const { flow, sent, deps, addPages } = fakeFlow();
    addPages("1");
    flow.solveCollected("");
    expect(sent[0].input).toBe("Solve the problem in the screenshot");
    expect(sent[0].options.displayQuestion).toBe("📷 Screenshot");
    expect(deps.clearQuestionBox).not.toHaveBeenCalled();
  });

  it("does nothing with no pages", () => {
    const { flow, sent } = fakeFlow();
    flow.solveCollected("x");
    expect(sent).toEqual([]);
  });

  it("uses the Chinese label and separator in the Chinese UI", () => {
    setUiLanguage("zh");
    const { flow, sent, addPages } = fakeFlow();
    addPages("1", "2");
    flow.solveCollected("用 Java");
    expect(sent[0].input).toBe("解答截图中的题目\n用 Java");
    expect(sent[0].options.displayQuestion).toBe("📷 截图题目（2 页）：用 Java");
  });
});

describe("extendLastProblem", () => {
  it("after a 2-page answer sends 3 images and then counts 3", async () => {
    const { flow, screens, sent, pages, addPages } = fakeFlow();
    addPages("1", "2");
    flow.solveCollected("");
    screens.push(shot("3", "Doc"));
    await flow.extendLastProblem();
    expect(sent[1].options.images).toEqual(["1", "2", "3"].map(img));
    expect(sent[1].options.displayQuestion).toBe("📷 Screenshot (3 pages): Doc");
    expect(pages.getState().lastImages).toHaveLength(3);
  });

  it.each([
    ["no last problem", [], [], undefined],
    ["pages being collected", ["1"], ["x"], undefined],
    ["8 pages already", ["1", "2", "3", "4", "5", "6", "7", "8"], [], "A problem can have up to 8 pages"],
  ])("does not capture with %s", async (_, last, collected, message) => {
    const { flow, invoke, pages, errors, addPages } = fakeFlow();
    pages.markSent(last.map(img));
    addPages(...collected);
    await flow.extendLastProblem();
    expect(invoke).not.toHaveBeenCalled();
    expect(errors).toEqual(message ? [message] : []);
  });

  it("refuses an unchanged screen", async () => {
    const { flow, screens, sent, pages, errors } = fakeFlow();
    pages.markSent([img("1"), img("2")]);
    screens.push(shot("2"));
    await flow.extendLastProblem();
    expect(sent).toEqual([]);
    expect(errors).toEqual(["The screen hasn’t changed. Go to the next page first"]);
  });
});

describe("capturePage and pasteImages", () => {
  it("capturePage adds the capture without sending", async () => {
    const { flow, screens, sent, pages } = fakeFlow();
    screens.push(shot("1"));
    await flow.capturePage();
    expect(pages.pendingImages()).toEqual([img("1")]);
    expect(sent).toEqual([]);
  });

  it("pasting 10 images keeps the first 8 and shows the limit once", async () => {
    const { flow, pages, errors } = fakeFlow();
    const files = Array.from({ length: 10 }, (_, i) => new File([`f${i}`], `${i}.png`, { type: "image/png" }));
    await flow.pasteImages(files);
    expect(pages.pendingImages()).toEqual(Array.from({ length: 8 }, (_, i) => img(`f${i}`)));
    expect(errors).toEqual(["A problem can have up to 8 pages. Solve it or remove some first"]);
  });

  it("stops at the first image that cannot be converted", async () => {
    const { flow, pages, errors } = fakeFlow({
      downscale: async (file) => {
        if (file.name === "bad.png") throw new Error("Couldn’t read this image");
        return img(file.name);
      },
    });
    const files = ["a.png", "bad.png", "c.png"].map((n) => new File(["x"], n, { type: "image/png" }));
    await flow.pasteImages(files);
    expect(pages.pendingImages()).toEqual([img("a.png")]);
    expect(errors).toEqual(["Couldn’t read this image"]);
  });
});
