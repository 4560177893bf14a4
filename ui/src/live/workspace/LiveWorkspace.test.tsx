import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import { createSharedValue } from "../../base/lib";
import { failedShortcuts, HOTKEYS } from "../../services/shortcuts";
import { IDLE, pair, record, workspaceInputs } from "./fixtures.testutil";
import type { LiveWorkspaceInputs } from "./inputs";
import { LiveWorkspace } from "./LiveWorkspace";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => {
  view?.unmount();
  view = undefined;
  act(() => failedShortcuts.set([]));
});

const show = (inputs: LiveWorkspaceInputs) =>
  view ? view.render(<LiveWorkspace {...inputs} />) : (view = mount(<LiveWorkspace {...inputs} />));
const $ = (id: string) => view!.byTestId(id);
const text = (id: string) => $(id)?.textContent ?? null;
const mainCase = () => $("live-main")?.dataset.case;
const button = (name: string) =>
  view!.all("button").find((b) => b.getAttribute("aria-label") === name || b.textContent === name) as HTMLButtonElement | undefined;

describe("main area through a session", () => {
  it("goes preflight → answer → summary → answer card with its footer, and back through Before you start", () => {
    const base = workspaceInputs();
    show(base);
    expect(mainCase()).toBe("preflight");
    expect($("live-toggle")).toBeNull();
    expect($("preflight-panel")).not.toBeNull();

    const listening = { ...base, isListening: true, pairs: [pair(1)], questions: [record(1)], streaming: true };
    show(listening);
    expect(mainCase()).toBe("answer");
    expect(text("live-toggle")).toBe("Stop listening");
    expect($("answer-card")?.dataset.streaming).toBe("true");

    show({ ...listening, isListening: false, streaming: false });
    expect(mainCase()).toBe("summary");
    expect(text("summary-answered")).toBe("1questions");
    expect($("live-footer")).toBeNull();

    click(button("See answers")!);
    expect(mainCase()).toBe("answer");
    expect(text("pair-counter")).toBe("1 / 1");
    expect(text("answer-question")).toBe("Qquestion 1?");

    click($("preflight-link"));
    expect(mainCase()).toBe("preflight");
    expect($("live-footer")).toBeNull();
    click($("back-to-answers"));
    expect(mainCase()).toBe("answer");
  });

  it("returns to the preflight when listening stops with no answered question", () => {
    const base = workspaceInputs({ isListening: true, questions: [record(1, { status: "ignored" })] });
    show(base);
    expect(mainCase()).not.toBe("preflight");
    show({ ...base, isListening: false });
    expect(mainCase()).toBe("preflight");
    expect($("session-summary")).toBeNull();
  });

  it("hides the summary when a new session empties the pairs", () => {
    const base = workspaceInputs({ isListening: true, pairs: [pair(1)] });
    show(base);
    show({ ...base, isListening: false });
    expect(mainCase()).toBe("summary");
    show({ ...base, isListening: false, pairs: [] });
    expect(mainCase()).toBe("preflight");
    show({ ...base, isListening: false, pairs: [pair(2)] });
    expect(mainCase()).toBe("answer");
  });
});

describe("split view", () => {
  it("lists each question once and leaves the answers to the chat column", () => {
    const inputs = workspaceInputs({
      isListening: true,
      layout: "split",
      pairs: [pair(1, "**Unique answer text**")],
      questions: [record(1), record(2, { status: "ignored", text: "hm" })],
    });
    show(inputs);
    expect(mainCase()).toBe("records");
    expect(view!.container.textContent!.split("question 1?").length - 1).toBe(1);
    expect(view!.container.textContent).not.toContain("Unique answer text");
    expect($("answer-card")).toBeNull();
    expect($("live-main")!.hasAttribute("data-answer-scroll")).toBe(false);
    expect(text("split-hint")).toBe("Ctrl+Shift+Space submit · Ctrl+Shift+X discard · Ctrl+Shift+S stop answer");
    expect($("display-button")).toBeNull();
    expect($("show-chat")).toBeNull();
    expect($("live-footer")).toBeNull();

    view!.all('[data-testid="turn-record"][data-status="answered"]')[0].click();
    expect(inputs.onFocusQuestion).toHaveBeenCalledWith("question 1?", 1);
  });

  it("draws only the records near the view of a long session, and a new record brings the end back", () => {
    const records = (n: number) => Array.from({ length: n }, (_, i) => record(i + 1));
    const inputs = workspaceInputs({ isListening: true, layout: "split", questions: records(50) });
    show(inputs);
    const drawn = () => view!.all('[data-testid="turn-record"]').map((el) => Number(el.dataset.turnId));
    const atEnd = drawn();
    expect(atEnd.length).toBeLessThan(50);
    expect(atEnd.at(-1)).toBe(50);
    expect(parseFloat($("column-before")!.style.height)).toBeGreaterThan(1000);

    const scroller = $("live-main")!;
    Object.defineProperty(scroller, "scrollHeight", { get: () => 3500, configurable: true });
    Object.defineProperty(scroller, "clientHeight", { get: () => 500, configurable: true });
    scroller.scrollTop = 0;
    act(() => scroller.dispatchEvent(new Event("scroll")));
    expect(drawn()[0]).toBe(1);
    expect(drawn()).not.toContain(50);

    show({ ...inputs, questions: records(51) });
    expect(drawn().at(-1)).toBe(51);
  });

  it("shows a reopened session's pairs as cards that focus their answer by keyboard", () => {
    const inputs = workspaceInputs({ layout: "split", pairs: [pair(1), pair(2)] });
    show(inputs);
    const cards = view!.all('[data-testid="pair-card"]');
    expect(cards.map((c) => c.textContent)).toEqual(["question 1?Answered", "question 2?Answered"]);
    act(() => cards[1].dispatchEvent(new KeyboardEvent("keydown", { key: " ", bubbles: true })));
    expect(inputs.onFocusQuestion).toHaveBeenCalledWith("question 2?");
  });
});

describe("overlay", () => {
  it("streams only the latest answer and moves between pairs by the footer", () => {
    const inputs = workspaceInputs({ isListening: true, pairs: [pair(1), pair(2), pair(3)], pairIndex: 1, streaming: true });
    show(inputs);
    expect($("live-main")!.hasAttribute("data-answer-scroll")).toBe(true);
    expect(text("answer-question")).toBe("Qquestion 2?");
    expect($("answer-card")?.dataset.streaming).toBe("false");
    expect(text("pair-counter")).toBe("2 / 3");
    expect(button("Previous")!.title).toBe("Previous (Ctrl+Shift+,)");
    click(button("Previous")!);
    expect(inputs.onPairIndexChange).toHaveBeenLastCalledWith(0);
    click(button("Next")!);
    expect(inputs.onPairIndexChange).toHaveBeenLastCalledWith(null);
    click($("pair-latest"));
    expect(inputs.onPairIndexChange).toHaveBeenLastCalledWith(null);
    expect(text("footer-hint")).toBe("Ctrl+Shift+Space submit · Ctrl+Shift+S stop");

    show({ ...inputs, pairIndex: null });
    expect(button("Next")!.disabled).toBe(true);
    expect($("pair-latest")).toBeNull();
    expect($("answer-card")?.dataset.streaming).toBe("true");
  });

  it("counts skipped turns and lists pending questions with Answer", () => {
    const pending = record(2, { status: "pending", question: "A long pending question?" });
    const inputs = workspaceInputs({ isListening: true, questions: [record(1, { status: "merged" }), pending] });
    show(inputs);
    expect(text("pair-counter")).toBe("—");
    expect(text("skipped-count")).toBe("1 skipped");
    expect(view!.byTestId("pending-questions")!.querySelector("span")!.title).toBe("A long pending question?");
    click(button("Answer")!);
    expect(inputs.onAsk).toHaveBeenCalledWith(pending);
  });

  it("shows the device line only until the first pair", () => {
    const inputs = workspaceInputs({ isListening: true, deviceInfo: "remote: Speakers (48000Hz, 2ch)" });
    show(inputs);
    expect(text("live-device")).toBe("remote: Speakers (48000Hz, 2ch)");
    show({ ...inputs, pairs: [pair(1)] });
    expect($("live-device")).toBeNull();
    expect($("live-status")!.title).toBe("remote: Speakers (48000Hz, 2ch)");
  });

  it("meters the microphone only while it is captured", () => {
    const inputs = workspaceInputs({ isListening: true, levels: createSharedValue({ level: 0.01, selfLevel: 0.25 }) });
    show(inputs);
    expect(($("remote-level")!.firstElementChild as HTMLElement).style.width).toBe("30%");
    expect($("mic-level")).toBeNull();
    show({ ...inputs, recordingSelf: true });
    const meter = $("mic-level")!.querySelector('[role="meter"]')!;
    expect(meter.getAttribute("aria-label")).toBe("My mic level");
    expect(meter.getAttribute("aria-valuenow")).toBe("100");
  });
});

describe("control bar and display options", () => {
  it.each([
    [{ scenario: "meeting" as const }, "scenario-chip", "Meeting"],
    [{ quality: "accurate" as const }, "quality-toggle", ""],
  ])("shows %o", (over, id, label) => {
    show(workspaceInputs({ isListening: true, ...over }));
    expect(text(id)).toBe(label);
  });

  it("switches the answer quality to the other preset", () => {
    const inputs = workspaceInputs({ isListening: true, quality: "fast" });
    show(inputs);
    expect($("quality-toggle")!.getAttribute("aria-pressed")).toBe("false");
    click($("quality-toggle"));
    expect(inputs.onQualityChange).toHaveBeenCalledWith("accurate");
  });

  it("offers Clear only when stopped with records", () => {
    const inputs = workspaceInputs({ pairs: [pair(1)], questions: [record(1)] });
    show({ ...inputs, isListening: true });
    expect($("clear-questions")).toBeNull();
    show(inputs);
    click($("clear-questions"));
    expect(inputs.onClearQuestions).toHaveBeenCalled();
  });

  it("steps the text size within 0..2 and cycles the opacity", () => {
    const inputs = workspaceInputs({ isListening: true, fontScale: 2, opacity: 0.4 });
    show(inputs);
    click($("display-button"));
    expect(button("Larger text")!.disabled).toBe(true);
    click(button("Smaller text")!);
    expect(inputs.onFontScaleChange).toHaveBeenCalledWith(1);
    expect(text("opacity-button")).toBe("Background40%");
    click($("opacity-button"));
    expect(inputs.onOpacityChange).toHaveBeenCalledWith(1);
    click($("display-button"));
    expect($("display-popout")).toBeNull();
  });

  it("refuses click-through while its hotkey is taken, but can always turn it off", () => {
    act(() => failedShortcuts.set([HOTKEYS.clickThrough]));
    const inputs = workspaceInputs({ isListening: true });
    show(inputs);
    expect($("shortcuts-button")!.title).toBe("Some shortcuts are used by another app");
    click($("display-button"));
    const toggle = $("click-through-button")!;
    expect(toggle.getAttribute("aria-disabled")).toBe("true");
    expect(toggle.title).toBe("Ctrl+Shift+G is used by another app, so you couldn’t turn this off again");
    click(toggle);
    expect(inputs.onToggleClickThrough).not.toHaveBeenCalled();

    show({ ...inputs, clickThrough: true });
    expect(text("click-through-notice")).toBe("Click-through is on. Press Ctrl+Shift+G to turn it off");
    click($("click-through-button"));
    expect(inputs.onToggleClickThrough).toHaveBeenCalledOnce();
  });

  it("opens one pop-out at a time and closes it on a press outside", () => {
    show(workspaceInputs({ isListening: true }));
    click($("display-button"));
    click($("shortcuts-button"));
    expect($("display-popout")).toBeNull();
    expect($("shortcuts-popout")).not.toBeNull();
    act(() => document.body.dispatchEvent(new MouseEvent("mousedown", { bubbles: true })));
    expect($("shortcuts-popout")).toBeNull();
  });
});

describe("strips", () => {
  it.each([
    [300, true, "5 min"],
    [301, false, "5 min"],
    [0, false, "0 min"],
  ])("a balance of %s s: low notice %s, chip %s", (seconds, low, chip) => {
    show(workspaceInputs({ isListening: true, cloudBalanceSeconds: seconds }));
    expect($("live-low-balance") !== null).toBe(low);
    expect(text("cloud-balance")).toBe(chip);
    expect($("cloud-balance")!.className.includes("text-red-400")).toBe(seconds <= 0);
  });

  it("shows the quota card instead of the low-balance notice, with a way to the settings", () => {
    const inputs = workspaceInputs({ pairs: [pair(1)], quotaExhausted: true, cloudBalanceSeconds: 100, error: "转写失败" });
    show(inputs);
    expect($("live-low-balance")).toBeNull();
    click(button("Open settings")!);
    expect(inputs.onOpenSettings).toHaveBeenCalled();
    expect(text("live-error")).toBe("转写失败");
  });

  it("offers submit and discard while a turn is active; submit needs text", () => {
    const inputs = workspaceInputs({ isListening: true, turn: { ...IDLE, state: "speaking", pending: 1 } });
    show(inputs);
    expect(text("live-heard")).toBe("Recognizing…");
    expect(($("commit-now") as HTMLButtonElement).disabled).toBe(true);
    expect($("commit-now")!.title).toBe("Submit now (Ctrl+Shift+Space)");
    expect($("discard")!.title).toBe("Discard (Ctrl+Shift+X)");
    show({ ...inputs, turn: { ...IDLE, state: "paused", text: "so", speculating: true } });
    expect(text("live-heard")).toBe("so · answer ready soon");
    click($("discard"));
    expect(inputs.onDiscard).toHaveBeenCalled();
    show({ ...inputs, turn: IDLE, questions: [record(1, { status: "checking" })] });
    expect(text("live-heard")).toBe("Checking whether it’s a question…");
    expect($("commit-now")).toBeNull();
  });

  it.each([
    ["en", "customer-service", "Waiting for the customer to speak…"],
    ["zh", "meeting", "正在等待客户说话…"],
    ["zh", "interview", "正在等待面试官说话…"],
  ] as const)("in %s the empty state of %s reads %s", (lang, scenario, waiting) => {
    setUiLanguage(lang);
    show(workspaceInputs({ isListening: true, scenario }));
    expect($("live-empty")!.querySelector("p")!.textContent).toBe(waiting);
  });
});

describe("preflight inside the workspace", () => {
  it("hands the listening settings, the start and the mock interview through", () => {
    const onStart = vi.fn();
    const inputs = workspaceInputs({
      onStart,
      listeningSettings: { language: "en", onLanguageChange: vi.fn(), autoAsk: false, onAutoAskChange: vi.fn() },
    });
    show(inputs);
    expect($("listening-settings")).not.toBeNull();
    click($("preflight-start"));
    expect(onStart).toHaveBeenCalledOnce();
    click($("preflight-mock"));
    expect(inputs.preflight.onMockInterview).toHaveBeenCalledOnce();
  });
});
