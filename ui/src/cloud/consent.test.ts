import { beforeEach, expect, it, vi } from "vitest";

beforeEach(() => localStorage.clear());

async function freshPage() {
  vi.resetModules();
  return import("./consent");
}

it.each([
  [null, false, false],
  ["2026-01-15", false, true],
  ["2026-11-29", true, true],
  ["2027-02-01", true, true],
  ["yesterday", false, false],
])("a stored acceptance of %s: accepted %s, any %s", async (seen, accepted, any) => {
  if (seen) localStorage.setItem("zorv_legal_seen", seen);
  const consent = await freshPage();
  expect([consent.hasAcceptedTerms(), consent.hasAnyAcceptance()]).toEqual([accepted, any]);
});

it("accepting while signed out stores the acceptance locally only", async () => {
  localStorage.setItem("zorv_legal_seen", "2025-05-01");
  const consent = await freshPage();
  const fetchSpy = vi.spyOn(globalThis, "fetch");
  await consent.acceptAndRecordConsent();
  expect(consent.hasAcceptedTerms()).toBe(true);
  expect(localStorage.getItem("zorv_legal_seen")).toBe("2026-11-29");
  expect(localStorage.getItem("zorv_legal_pending")).toBeNull();
  expect(fetchSpy).not.toHaveBeenCalled();
});
