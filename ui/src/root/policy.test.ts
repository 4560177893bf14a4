import { describe, expect, it } from "vitest";
import { policyBannerShown, policyOnReady } from "./policy";

describe("policy update banner", () => {
  it.each([
    [{ anyAcceptance: false, existingUser: false }, "accept"],
    [{ anyAcceptance: false, existingUser: true }, "offer"],
    [{ anyAcceptance: true, existingUser: false }, "offer"],
  ] as const)("on ready %o: %s", (inputs, decision) => {
    expect(policyOnReady(inputs)).toBe(decision);
  });

  const shown = { armed: true, accepted: false, later: false, paused: false };
  it.each([
    [{}, true],
    [{ armed: false }, false],
    [{ accepted: true }, false],
    [{ later: true }, false],
    [{ paused: true }, false],
  ])("shown with %o: %s", (over, expected) => {
    expect(policyBannerShown({ ...shown, ...over })).toBe(expected);
  });
});
