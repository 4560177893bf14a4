import { afterEach, describe, expect, it } from "vitest";
import { setUiLanguage } from "../base/i18n";
import { formatMinutesLeft, isValidEmail } from "./index";

afterEach(() => setUiLanguage("zh"));

describe("isValidEmail", () => {
  it.each([
    ["a@b.c", true],
    ["ada.lovelace@mail.example.com", true],
    ["ada@example", false],
    ["ada.lovelace@example", false],
    ["ada@.com", false],
    ["@example.com", false],
    ["ada@example.", false],
    ["ada @example.com", false],
    ["ada@example.com\tx", false],
  ])("%j → %s", (address, valid) => {
    expect(isValidEmail(address)).toBe(valid);
  });
});

describe("formatMinutesLeft", () => {
  it.each<[number | null | undefined, string]>([
    [null, "—"],
    [undefined, "—"],
    [0, "0 min"],
    [59.9, "0 min"],
    [125, "2 min"],
    [-30, "0 min"],
  ])("%s s → %j", (seconds, text) => {
    setUiLanguage("en");
    expect(formatMinutesLeft(seconds)).toBe(text);
  });

  it("uses the Chinese unit in the Chinese UI", () => {
    setUiLanguage("zh");
    expect(formatMinutesLeft(1800)).toBe("30 分钟");
  });
});
