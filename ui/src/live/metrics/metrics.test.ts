import { describe, expect, it, vi } from "vitest";
import { createMetricsWriter, localDay, turnDurations, type TurnMetrics } from "./index";

function writer(inShell: boolean, invoke = vi.fn(async () => null)) {
  const log = { info: vi.fn(), warn: vi.fn() };
  const write = createMetricsWriter({ isInShell: () => inShell, invoke, now: () => new Date(2026, 0, 2, 9).getTime(), log });
  return { write, invoke, log };
}

describe("turnDurations", () => {
  it("gives only the durations whose two times exist", () => {
    expect(turnDurations({ turnId: 1, text: "x", t0: 1000, t2: 1400, t4: 1900, t5: 2600 })).toEqual({
      speechToFirstMs: 1600,
      sttMs: 400,
      commitMs: 900,
      answerMs: 700,
    });
    // An ignored turn: no answer times.
    expect(turnDurations({ turnId: 2, text: "好的", t0: 1000, t4: 1500, outcome: "ignored" })).toEqual({ commitMs: 500 });
  });
});

describe("writeTurnMetrics", () => {
  it("files a line under the local day of its commit, even when the answer ends after midnight", async () => {
    const t4 = new Date(2026, 2, 7, 23, 59, 59, 900).getTime();
    const m: TurnMetrics = { turnId: 3, text: "为什么？", t0: t4 - 500, t4, t6: t4 + 5000, outcome: "answered" };
    const { write, invoke, log } = writer(true);
    write(m);
    expect(invoke).toHaveBeenCalledWith("append_metrics", { date: "2026-03-07", line: JSON.stringify(m) });
    const line = (invoke.mock.calls[0] as unknown as [string, { line: string }])[1].line;
    expect(line).not.toContain("\n");
    expect(JSON.parse(line)).toEqual(m);
    expect(log.info).toHaveBeenCalledWith("Turn metrics", { commitMs: 500, outcome: "answered", turnId: 3 });
  });

  it("uses the current day without t4, only logs outside the shell, and swallows failures", async () => {
    const a = writer(true);
    a.write({ turnId: 1, text: "" });
    expect(a.invoke.mock.calls[0]).toEqual(["append_metrics", { date: "2026-01-02", line: '{"turnId":1,"text":""}' }]);

    const b = writer(false);
    b.write({ turnId: 1, text: "" });
    expect(b.invoke).not.toHaveBeenCalled();
    expect(b.log.info).toHaveBeenCalledTimes(1);

    const c = writer(
      true,
      vi.fn(async () => Promise.reject("Invalid date: x")),
    );
    expect(() => c.write({ turnId: 1, text: "", t4: 0 })).not.toThrow();
    await vi.waitFor(() => expect(c.log.warn).toHaveBeenCalledWith("Failed to persist metrics", { error: "Invalid date: x" }));
  });

  it("pads the year to four digits", () => {
    expect(localDay(new Date(2026, 10, 5, 0, 0).getTime())).toBe("2026-11-05");
  });
});
