import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import type { Conversation } from "..";
import { setUiLanguage } from "../../base/i18n";
import { record, scored } from "./fixtures.testutil";
import { relativeDayLabel } from "./format";
import { HistoryPanel, type HistoryPanelProps } from "./HistoryPanel";
import { ProgressDialog } from "./ProgressDialog";

process.env.TZ = "UTC";
const NOW = Date.UTC(2025, 2, 10, 12, 0);
const DAY = 86_400_000;

const user = (content: string) => ({ id: content, role: "user" as const, content });
const answer = (content: string) => ({ id: "a" + content, role: "assistant" as const, content });

const live = record("conv-live", {
  title: "Live one",
  mode: "interview",
  createdAt: Date.UTC(2025, 2, 9, 9, 0),
  updatedAt: Date.UTC(2025, 2, 9, 9, 40),
  messages: [user("Q1"), answer("A1"), user("Q2")],
  review: scored("x", 0, 72).review,
});
const meeting = record("conv-meet", { title: "Meeting", mode: "meeting", createdAt: NOW - DAY, updatedAt: NOW - DAY });
const mock = record("mock-1", { title: "Mock", kind: "mock", mode: "interview", review: { version: 1, kind: "analysis" } });
const chat = record("conv-chat", {
  title: "A chat",
  updatedAt: NOW - DAY - 1,
  messages: [user("hi"), answer("hello"), user("more")],
});
const LIST = [chat, live, meeting, mock];

let view: Mounted;
let props: HistoryPanelProps | undefined;

function defaults(): HistoryPanelProps {
  return {
    show: true,
    onClose: vi.fn(),
    conversations: LIST,
    currentConversationId: "conv-live",
    onLoadConversation: vi.fn(),
    onDeleteConversation: vi.fn(),
    onNewConversation: vi.fn(),
    onOpenReview: vi.fn(),
    confirmDelete: vi.fn(() => true),
    now: () => NOW,
  };
}

/** Renders, or re-renders with the changed properties. */
function render(overrides: Partial<HistoryPanelProps> = {}) {
  props = { ...(props ?? defaults()), ...overrides };
  if (view) view.render(<HistoryPanel {...props} />);
  else view = mount(<HistoryPanel {...props} />);
}

const text = (el: Element | null) => el?.textContent ?? "";
const items = () => view.all('[data-testid="history-item"]');
const itemOf = (title: string) => items().find((li) => li.textContent!.includes(title))!;

beforeEach(() => {
  setUiLanguage("en");
  props = undefined;
});
afterEach(() => {
  view?.unmount();
  view = undefined as unknown as Mounted;
});

describe("HistoryPanel", () => {
  it("filters with counts, keeps list order and shows each record's lines", () => {
    render();
    expect(["all", "interview", "chat"].map((f) => text(view.byTestId(`history-filter-${f}`)))).toEqual(["All 4", "Live 3", "Chats 1"]);
    expect(items().map((li) => li.querySelector("button")!.textContent)).toEqual([
      "A chatYesterday · 3 messages",
      expect.stringMatching(/^Interview · .*Live one2 questions$/),
      expect.stringMatching(/^Business meeting · .*Meeting0 questions$/),
      expect.stringMatching(/^Mock interview · .*Mock0 questions$/),
    ]);
    expect(text(itemOf("Live one"))).toContain("Interview · 2025-03-09 09:00–09:40");
    expect(text(itemOf("Live one"))).toContain("2 questions");
    expect(text(itemOf("Meeting"))).toContain("Business meeting · ");
    expect(text(itemOf("Mock"))).toContain("Mock interview · ");
    expect(text(itemOf("A chat"))).toContain("Yesterday · 3 messages");
    expect(itemOf("Live one").dataset.current).toBe("true");
    expect(text(view.byTestId("history-footer"))).toBe("3 interviews · 1 chat · stored on this device only");

    click(view.byTestId("history-filter-chat"));
    expect(items()).toHaveLength(1);
    click(view.byTestId("history-new"));
    expect(props!.onNewConversation).toHaveBeenCalledTimes(1);
    click(view.container.querySelector('[aria-label="Close history"]'));
    click(view.byTestId("history-backdrop"));
    expect(props!.onClose).toHaveBeenCalledTimes(2);
    click(view.byTestId("history-filter-interview"));
    expect(items()).toHaveLength(3);
  });

  it("labels the review button by the kind of review and opens the review without loading the record", () => {
    render();
    const reviewOf = (title: string) => text(itemOf(title).querySelector('[data-testid="history-review"]'));
    expect(reviewOf("Live one")).toBe("Review 72/100");
    expect(reviewOf("Mock")).toBe("Open report");
    expect(reviewOf("Meeting")).toBe("Create review");
    expect(itemOf("A chat").querySelector('[data-testid="history-review"]')).toBeNull();

    click(itemOf("Mock").querySelector('[data-testid="history-review"]'));
    expect(props!.onOpenReview).toHaveBeenCalledWith(mock);
    expect(props!.onLoadConversation).not.toHaveBeenCalled();
    click(itemOf("Meeting").querySelector("button"));
    expect(props!.onLoadConversation).toHaveBeenCalledWith(meeting);
  });

  it("selects the requested filter every time it opens", () => {
    render({ filterOnOpen: "interview" });
    expect(view.byTestId("history-filter-interview")!.getAttribute("aria-selected")).toBe("true");
    click(view.byTestId("history-filter-all"));
    render({ show: false });
    render({ show: true });
    expect(view.byTestId("history-filter-interview")!.getAttribute("aria-selected")).toBe("true");
  });

  it.each([
    ["interview", "No interviews yet", "Once you start listening, questions and answers are saved on this device"],
    ["all", "No history yet", "New chats are saved automatically"],
    ["chat", "No history yet", "New chats are saved automatically"],
  ] as const)("shows the empty state of the %s filter", (filter, title, hint) => {
    render({ conversations: filter === "chat" ? [live] : [], filterOnOpen: filter });
    expect(text(view.byTestId("history-empty"))).toBe(title + hint);
    expect(view.byTestId("history-footer") === null).toBe(filter !== "chat");
  });

  it("asks before deleting and deletes only on confirmation", () => {
    const confirmDelete = vi.fn(() => false);
    render({ confirmDelete });
    click(itemOf("Live one").querySelector('[data-testid="history-delete"]'));
    expect(confirmDelete).toHaveBeenLastCalledWith("Delete this interview record?");
    expect(props!.onDeleteConversation).not.toHaveBeenCalled();
    confirmDelete.mockReturnValue(true);
    click(itemOf("A chat").querySelector('[data-testid="history-delete"]'));
    expect(confirmDelete).toHaveBeenLastCalledWith("Delete this chat?");
    expect(props!.onDeleteConversation).toHaveBeenCalledWith("conv-chat");
  });

  it("copies the Markdown with a check mark for a moment, and downloads it when the clipboard refuses", async () => {
    vi.useFakeTimers();
    const writeText = vi.fn(async (_text: string) => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    render();
    const copyButton = () => itemOf("A chat").querySelector('[data-testid="history-copy"]')!;
    await act(async () => (copyButton() as HTMLElement).click());
    expect(writeText.mock.calls[0][0]).toMatch(/^# A chat\n/);
    expect(copyButton().querySelector(".lucide-check")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1500));
    expect(copyButton().querySelector(".lucide-check")).toBeNull();

    writeText.mockRejectedValueOnce(new Error("denied"));
    vi.stubGlobal("URL", { createObjectURL: () => "blob:x", revokeObjectURL: () => {} });
    const downloads: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      downloads.push(this.download);
    });
    await act(async () => (copyButton() as HTMLElement).click());
    expect(downloads).toEqual(["zorv-chat-1970-01-01-0000.md"]);
    expect(copyButton().querySelector(".lucide-check")).toBeNull();
    vi.useRealTimers();
  });

  it("offers the progress dialog only when a scored review exists", () => {
    render({ conversations: [chat, mock] });
    expect(view.byTestId("history-progress")).toBeNull();
    render({ conversations: LIST });
    expect(text(view.byTestId("history-progress"))).toBe("Progress1 scored");
    click(view.byTestId("history-progress"));
    expect(document.querySelector('[data-testid="progress-dialog"]')).not.toBeNull();
  });
});

describe("relativeDayLabel", () => {
  it.each([
    [NOW - 60_000, "11:59 AM"],
    [NOW - DAY, "Yesterday"],
    [NOW - 2 * DAY, "2 days ago"],
    [NOW - 6 * DAY - 1, "6 days ago"],
    [NOW - 7 * DAY, "Mar 3"],
  ])("labels %s", (time, expected) => {
    expect(relativeDayLabel(time, NOW)).toBe(expected);
  });

  it("uses Chinese words in Chinese", () => {
    setUiLanguage("zh");
    expect([relativeDayLabel(NOW - DAY, NOW), relativeDayLabel(NOW - 3 * DAY, NOW)]).toEqual(["昨天", "3 天前"]);
  });
});

describe("ProgressDialog", () => {
  const sessions = (scores: number[]): Conversation[] =>
    scores.map((s, i) => scored(`c${i}`, Date.UTC(2025, 2, 1 + i, 10, 0), s, { dims: { specificity: 10, depth: 20 } }));
  const open = (conversations: Conversation[], onClose = vi.fn(), onOpenReview = vi.fn()) => {
    view = mount(<ProgressDialog show onClose={onClose} conversations={conversations} onOpenReview={onOpenReview} />);
    return { onClose, onOpenReview };
  };
  const figures = () => view.all('[data-testid="progress-figure"]').map(text);

  it("explains itself when there are no scored reviews", () => {
    open([record("a", { review: { kind: "analysis" } })]);
    expect(text(view.byTestId("progress-empty"))).toBe(
      'No scored reviews yet. Turn on "Record my answers" during an interview and generate a review afterwards; each session’s progress will show up here.',
    );
  });

  it("shows the average with three sessions and the recent shift from four", () => {
    open(sessions([60, 80, 70]));
    expect(figures()).toEqual(["Scored sessions3", "Latest70", "vs. first↑ 10", "Average70"]);
    expect(view.byTestId("progress-one-more")).toBeNull();
    view.unmount();
    open(sessions([90, 60, 70, 80]));
    expect(figures()).toEqual(["Scored sessions4", "Latest80", "vs. first↓ 10", "Last 3 vs. earlier↓ 20"]);
  });

  it("asks for one more session with a single one, and marks weak dimensions", () => {
    open(sessions([60, 62]).slice(0, 1));
    expect(view.byTestId("progress-one-more")).not.toBeNull();
    view.unmount();
    open(sessions([60, 60]));
    expect(text(view.byTestId("trend-specificity"))).toContain("Persistently weak");
    expect(view.byTestId("trend-depth")!.querySelector('[data-testid="trend-weak"]')).toBeNull();
    expect(view.all('[data-testid="progress-weak-dimension"]').map(text)).toEqual([
      'Dimension"Specificity & Evidence" stays below 60% of the max',
    ]);
    expect(text(view.byTestId("trend-depth"))).toContain("20 / 25Flat");
  });

  it("shows the hovered session above the chart", () => {
    open(sessions([60, 86]));
    expect(text(view.byTestId("overall-hover"))).toBe("Hover to see each session");
    const column = view.all('[data-testid="overall-column"]')[1];
    act(() => column.dispatchEvent(new MouseEvent("mouseover", { bubbles: true })));
    expect(text(view.byTestId("overall-hover"))).toBe("2025-03-02 10:00 · 86 · Strong Pass");
    expect(view.container.querySelector("svg[role=img]")!.getAttribute("aria-label")).toBe(
      "Overall score line chart, 2 sessions; details in the table below",
    );
  });

  it("lists sessions newest first and opens a report after closing", () => {
    const list = sessions([60, 70]);
    const { onClose, onOpenReview } = open(list);
    const rows = view.all('[data-testid="progress-row"]');
    expect(rows.map((r) => text(r.querySelector("td")))).toEqual(["2025-03-02 10:00", "2025-03-01 10:00"]);
    expect(text(rows[0])).toContain("70 Pass—10");
    click(rows[1].querySelector("button"));
    expect(onClose).toHaveBeenCalled();
    expect(onOpenReview).toHaveBeenCalledWith(list[0]);
  });

  it("closes on Escape and keeps the key from reaching anything else", () => {
    const { onClose } = open(sessions([60]));
    const other = vi.fn();
    window.addEventListener("keydown", other);
    act(() => void document.body.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));
    window.removeEventListener("keydown", other);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(other).not.toHaveBeenCalled();
  });
});
