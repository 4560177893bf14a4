import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../answerView/dom.testutil";
import type { Conversation } from "../history";
import { setUiLanguage } from "../i18n";
import { SessionSummary, sessionMinutes } from "./SessionSummary";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => view?.unmount());

const conv = (over: Partial<Conversation> = {}): Conversation => ({
  id: "conv-1", title: "t", mode: "interview", messages: [], createdAt: 0, updatedAt: 20_000, ...over,
});
const handlers = { onOpenReview: vi.fn(), onShowAnswers: vi.fn(), onNewSession: vi.fn(), onOpenRecords: vi.fn() };

describe("SessionSummary", () => {
  it("counts a 20-second session as one minute and nothing without a conversation", () => {
    expect(sessionMinutes(conv())).toBe(1);
    expect(sessionMinutes(conv({ updatedAt: 150_000 }))).toBe(3);
    expect(sessionMinutes(undefined)).toBeUndefined();
  });

  it("disables creating a review and seeing answers when nothing was answered", () => {
    view = mount(<SessionSummary conversation={conv()} questions={[]} answeredCount={0} {...handlers} />);
    const byText = (t: string) => view!.all("button").find((b) => b.textContent === t) as HTMLButtonElement;
    expect(byText("Create review").disabled).toBe(true);
    expect(byText("See answers").disabled).toBe(true);
    expect(view.container.textContent).toContain("Turn on “Record my answers” next time");
  });

  it("shows a scored review with its band", () => {
    const review = { kind: "scored", overall: 72, band: "pass" };
    view = mount(<SessionSummary conversation={conv({ review })} questions={[]} answeredCount={2} {...handlers} />);
    expect(view.byTestId("summary-review")?.textContent).toMatch(/^Review score 72\/ 100 · .+Open review$/);
    view.all("button").find((b) => b.textContent === "Open review")!.click();
    expect(handlers.onOpenReview).toHaveBeenCalled();
  });
});
