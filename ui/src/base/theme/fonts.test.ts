import { afterEach, describe, expect, it } from "vitest";
import { chooseFontStack } from "./fonts";

describe("chooseFontStack", () => {
  afterEach(() => delete document.documentElement.dataset.fonts);

  it.each([
    ["Linux x86_64", "linux"],
    ["Linux aarch64", "linux"],
    ["Win32", undefined],
    ["MacIntel", undefined],
    ["", undefined],
  ])("%s -> %s", (platform, fonts) => {
    document.documentElement.dataset.fonts = "linux";
    chooseFontStack(platform);
    expect(document.documentElement.dataset.fonts).toBe(fonts);
  });
});
