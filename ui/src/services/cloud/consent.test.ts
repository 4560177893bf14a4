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

it("delivers a record that appeared during a failed delivery at once", async () => {
  vi.doMock("./account", () => ({ currentSession: () => ({ access_token: "at", user: { id: "u1" } }) }));
  const consent = await freshPage();
  const sent: string[] = [];
  vi.spyOn(globalThis, "fetch").mockImplementation(async (_url, init) => {
    sent.push(JSON.parse(String(init?.body)).termsVersion);
    if (sent.length > 1) return new Response(null, { status: 200 });
    // A newer acceptance arrives while the first delivery is under way, which then fails.
    localStorage.setItem("zorv_legal_pending", JSON.stringify({ version: "2027-01-01", userId: "u1" }));
    return new Response(null, { status: 503 });
  });
  vi.spyOn(console, "warn").mockImplementation(() => {});
  localStorage.setItem("zorv_legal_pending", JSON.stringify({ version: "2026-11-29", userId: "u1" }));
  await consent.recordConsent();
  expect(sent).toEqual(["2026-11-29", "2027-01-01"]);
  expect(localStorage.getItem("zorv_legal_pending")).toBeNull();
  vi.doUnmock("./account");
});
