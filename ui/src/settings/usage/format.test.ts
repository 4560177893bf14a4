import { describe, expect, it } from "vitest";
import { barHeight, chartScale, dayLabel, formatCost, percentage } from "./format";
import type { DailyUsage } from "./types";

describe("figures", () => {
  it.each([
    [0.004, "<$0.01"],
    [0, "$0.00"],
    [null, "—"],
    [0.01, "$0.01"],
    [12.345, "$12.35"],
  ])("cost %s shows %j", (usd, text) => {
    expect(formatCost(usd)).toBe(text);
  });

  it.each([
    [3, 40, "7.5%"],
    [5, 40, "13%"],
    [0, 40, "0.0%"],
    [40, 40, "100%"],
    [0, 0, "—"],
    [3, 0, "—"],
  ])("%i of %i is %j", (part, whole, text) => {
    expect(percentage(part, whole)).toBe(text);
  });

  it("labels a day without its year", () => {
    expect(dayLabel("2026-12-31")).toBe("12-31");
  });

  it("scales bars to the busiest day, hides idle days and keeps tiny ones visible", () => {
    const day = (sttMinutes: number) => ({ sttMinutes }) as DailyUsage;
    expect(chartScale([])).toBe(1);
    expect(chartScale([day(0), day(0.3)])).toBe(1);
    const scale = chartScale([day(0), day(0.1), day(50), day(200)]);
    expect([0, 0.1, 50, 200].map((m) => barHeight(m, scale))).toEqual([0, 2, 25, 100]);
  });
});
