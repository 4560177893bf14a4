import { afterEach, describe, expect, it, vi } from "vitest";
import { localeDate, localeDateTime, localeNumber, localeTime } from "./localeFormat";

const WHEN = new Date(2026, 2, 4, 0, 5, 9).getTime();

describe("locale formats", () => {
  afterEach(() => vi.restoreAllMocks());

  // The toLocale* calls fill in different fields when the options name none of their kind.
  it.each<[string, Intl.DateTimeFormatOptions | undefined]>([
    ["no options", undefined],
    ["a time field only", { hour: "2-digit", minute: "2-digit" }],
    ["a date field only", { month: "short", day: "numeric" }],
    ["a 0-23 clock with seconds", { hour: "2-digit", minute: "2-digit", second: "2-digit", hourCycle: "h23" }],
    ["hour12 without fields", { hour12: false }],
    ["a style", { dateStyle: "medium" }],
  ])("dates give what the toLocale* calls give: %s", (_name, options) => {
    for (const locale of ["en-US", "zh-CN", undefined]) {
      const date = new Date(WHEN);
      expect(localeDateTime(WHEN, locale, options)).toBe(date.toLocaleString(locale, options));
      if (!options?.dateStyle) expect(localeTime(WHEN, locale, options)).toBe(date.toLocaleTimeString(locale, options));
      expect(localeDate(WHEN, locale, options)).toBe(date.toLocaleDateString(locale, options));
    }
  });

  it("numbers and invalid dates read as before", () => {
    expect(localeNumber(1234567.5, "en-US")).toBe((1234567.5).toLocaleString("en-US"));
    expect(localeNumber(1234567.5, "zh-CN", { maximumFractionDigits: 0 })).toBe(
      (1234567.5).toLocaleString("zh-CN", { maximumFractionDigits: 0 }),
    );
    expect(localeDateTime(new Date("not a date"))).toBe(new Date("not a date").toLocaleString());
  });

  it("makes one formatter per locale and options, however often it formats", () => {
    const Real = Intl.DateTimeFormat;
    const made = vi.spyOn(Intl, "DateTimeFormat").mockImplementation(function (...args: ConstructorParameters<typeof Real>) {
      return new Real(...args);
    } as typeof Real);
    for (let i = 0; i < 50; i++) localeTime(WHEN + i * 1000, "en-GB", { hour: "2-digit", minute: "2-digit" });
    expect(made).toHaveBeenCalledTimes(1);
    localeTime(WHEN, "en-GB", { hour: "2-digit" });
    expect(made).toHaveBeenCalledTimes(2);
  });
});
