import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type Mounted } from "../../base/lib/dom.testutil";
import { setUiLanguage } from "../../base/i18n";
import type { QuestionRecord } from "../pipeline/types";
import { timeOfDay, TurnRecordCard } from "./TurnRecordCard";

let view: Mounted | undefined;
beforeEach(() => setUiLanguage("en"));
afterEach(() => view?.unmount());

const record = (over: Partial<QuestionRecord>): QuestionRecord => ({
  turnId: 1,
  text: "so what is a closure",
  question: "What is a closure?",
  status: "answered",
  commitReason: "silence",
  committedAt: 0,
  metrics: { turnId: 1, text: "", t0: 0, t4: 400, t5: 2400, speculationUsed: true },
  ...over,
});

describe("TurnRecordCard", () => {
  it("shows the heard line only when it differs from the question", () => {
    view = mount(<TurnRecordCard record={record({})} onAsk={() => {}} onFocus={() => {}} />);
    expect(view.byTestId("record-heard")?.textContent).toBe("Heard: so what is a closure");
    expect(view.container.textContent).toContain("to first token 2.4s (pre-generated)");
    view.render(<TurnRecordCard record={record({ text: "What is a closure?" })} onAsk={() => {}} onFocus={() => {}} />);
    expect(view.byTestId("record-heard")).toBeNull();
  });

  it("writes ignored and merged records as one grey line", () => {
    view = mount(
      <TurnRecordCard record={record({ status: "ignored", ignoredReason: "technical", text: "hm" })} onAsk={() => {}} onFocus={() => {}} />,
    );
    expect(view.container.textContent).toBe("· hm — Ignored（not a question）");
    view.render(<TurnRecordCard record={record({ status: "merged", text: "hm" })} onAsk={() => {}} onFocus={() => {}} />);
    expect(view.container.textContent).toBe("· hm — Merged into next");
  });

  it("asks a pending record and focuses an answered one by keyboard", () => {
    const onAsk = vi.fn();
    const onFocus = vi.fn();
    view = mount(<TurnRecordCard record={record({ status: "pending" })} onAsk={onAsk} onFocus={onFocus} />);
    view.all("button")[0].click();
    expect(onAsk).toHaveBeenCalledWith(expect.objectContaining({ turnId: 1 }));
    view.render(<TurnRecordCard record={record({})} onAsk={onAsk} onFocus={onFocus} />);
    const card = view.container.firstElementChild!;
    card.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    expect(onFocus).toHaveBeenCalledWith("What is a closure?", 1);
  });

  it.each(["en", "zh"] as const)("writes a commit just after midnight as 00:05 in %s, on a 24-hour clock", (lang) => {
    setUiLanguage(lang);
    expect(timeOfDay(new Date(2024, 0, 2, 0, 5, 7).getTime())).toBe("00:05:07");
    expect(timeOfDay(new Date(2024, 0, 2, 23, 59, 0).getTime())).toBe("23:59:00");
    view = mount(
      <TurnRecordCard
        record={record({ committedAt: new Date(2024, 0, 2, 0, 5, 7).getTime(), commitReason: "manual" })}
        onAsk={() => {}}
        onFocus={() => {}}
      />,
    );
    expect(view.byTestId("record-meta")?.textContent).toMatch(/^00:05:07 · (manual|手动提交) · /);
  });
});
