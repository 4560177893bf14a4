import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { click, mount, type Mounted } from "../../base/lib/dom.testutil";
import type { Conversation } from "../../history";
import { setUiLanguage } from "../../base/i18n";
import { record } from "./fixtures.testutil";
import { SessionSummary, sessionMinutes } from "./SessionSummary";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => view?.unmount());

const conv = (over: Partial<Conversation> = {}): Conversation => ({
  id: "conv-1",
  title: "t",
  mode: "interview",
  messages: [],
  createdAt: 0,
  updatedAt: 20_000,
  ...over,
});
const handlers = () => ({ onOpenReview: vi.fn(), onShowAnswers: vi.fn(), onNewSession: vi.fn(), onOpenRecords: vi.fn() });
const mySpeech = [{ source: "self" as const, tsStart: 0, tsEnd: 1, text: "I led the migration of our billing service" }];

describe("SessionSummary", () => {
  it.each([
    [conv(), 1],
    [conv({ updatedAt: 150_000 }), 3],
    [null, undefined],
  ])("counts %o as %s minutes", (conversation, minutes) => expect(sessionMinutes(conversation)).toBe(minutes));

  it("fills the tiles: answered count, median latency of answered records, minutes", () => {
    const questions = [
      record(1, { metrics: { turnId: 1, text: "", t0: 0, t5: 1000 } }),
      record(2, { metrics: { turnId: 2, text: "", t0: 0, t5: 3000 } }),
      record(3, { metrics: { turnId: 3, text: "", t0: 5000, t5: 0 } }),
      record(4, { status: "ignored" }),
    ];
    view = mount(<SessionSummary conversation={conv()} questions={questions} answeredCount={2} {...handlers()} />);
    expect(view.byTestId("summary-latency")?.textContent).toBe("2.0savg response");
    expect(view.byTestId("summary-minutes")?.textContent).toBe("1minutes");
    expect(view.byTestId("summary-skipped")?.textContent).toBe("1 more bits of small talk, noise or fragments didn’t trigger answers.");
    view.render(<SessionSummary conversation={null} questions={[]} answeredCount={0} {...handlers()} />);
    expect(view.byTestId("summary-latency")?.textContent).toBe("—avg response");
    expect(view.byTestId("summary-minutes")?.textContent).toBe("—minutes");
  });

  it.each<[string, Partial<Conversation>, RegExp, string]>([
    ["a scored review", { review: { kind: "scored", overall: 85 } }, /^Review score 85 \/ 100 · Strong PassOpen review$/, "Open review"],
    ["another review", { review: { kind: "analysis" } }, /^A review is ready\.Open report$/, "Open report"],
    ["no review, own answers recorded", { transcript: mySpeech }, /^Scores your answers/, "Create review"],
    ["no review, no own answers", {}, /Turn on “Record my answers” next time/, "Create review"],
  ])("review box for %s", (_, over, box, action) => {
    const h = handlers();
    view = mount(<SessionSummary conversation={conv(over)} questions={[]} answeredCount={2} {...h} />);
    expect(view.byTestId("summary-review")?.textContent).toMatch(box);
    expect(view.byTestId("summary-review-button")?.textContent).toBe(action);
    click(view.byTestId("summary-review-button"));
    expect(h.onOpenReview).toHaveBeenCalledOnce();
  });

  it("disables creating a review and seeing answers when nothing was answered; the others still work", () => {
    const h = handlers();
    view = mount(<SessionSummary conversation={conv()} questions={[]} answeredCount={0} {...h} />);
    expect((view.byTestId("summary-review-button") as HTMLButtonElement).disabled).toBe(true);
    expect((view.byTestId("summary-see-answers") as HTMLButtonElement).disabled).toBe(true);
    click(view.byTestId("summary-new-session"));
    click(view.all("button").find((b) => b.textContent === "All interviews")!);
    expect(h.onNewSession).toHaveBeenCalledOnce();
    expect(h.onOpenRecords).toHaveBeenCalledOnce();
  });
});
