import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mergeEdits } from "./mergeEdits";

describe("mergeEdits", () => {
  const profile = (id: string, resume = "") => ({ id, name: id, resume });

  it.each([
    {
      what: "untouched parts stay as stored",
      base: { theme: "system", language: "zh" },
      edited: { theme: "system", language: "zh" },
      stored: { theme: "light", language: "en" },
      merged: { theme: "light", language: "en" },
    },
    {
      what: "a changed field replaces the stored one; the others stay",
      base: { theme: "system", language: "zh", provider: "zorv" },
      edited: { theme: "dark", language: "zh", provider: "zorv" },
      stored: { theme: "light", language: "en", provider: "deepseek" },
      merged: { theme: "dark", language: "en", provider: "deepseek" },
    },
    {
      what: "lists with ids merge item by item: edited, added and removed items",
      base: { profiles: [profile("default"), profile("p-gone")] },
      edited: { profiles: [profile("default", "typed cv"), profile("p-new")] },
      stored: { profiles: [profile("default", "stored cv"), profile("p-stored"), profile("p-gone")] },
      merged: { profiles: [profile("default", "typed cv"), profile("p-stored"), profile("p-new")] },
    },
    {
      what: "items only added to an empty list are appended to the stored ones",
      base: [],
      edited: [{ id: "kb-new", name: "new", entries: [{ id: "k-1", question: "q" }] }],
      stored: [{ id: "kb-1", name: "mine", entries: [] }],
      merged: [
        { id: "kb-1", name: "mine", entries: [] },
        { id: "kb-new", name: "new", entries: [{ id: "k-1", question: "q" }] },
      ],
    },
    {
      what: "a plain list the user changed replaces the stored one",
      base: { ids: ["a"] },
      edited: { ids: ["a", "b"] },
      stored: { ids: ["c"] },
      merged: { ids: ["a", "b"] },
    },
  ])("$what", ({ base, edited, stored, merged }) => {
    expect(mergeEdits<unknown>(base, edited, stored)).toEqual(merged);
  });
});

describe("notices", () => {
  beforeEach(() => {
    vi.resetModules();
    vi.useFakeTimers();
  });
  afterEach(() => vi.useRealTimers());

  it("keeps notices shown before anyone listens, and shows those close together as one", async () => {
    const { showNotice, subscribeNotices } = await import("./notices");
    showNotice("Settings were kept aside.");
    const seen: string[] = [];
    subscribeNotices((text) => seen.push(text));
    vi.advanceTimersByTime(1000);
    showNotice("Libraries were kept aside.");
    vi.advanceTimersByTime(6000);
    showNotice("History is being read again.");
    expect(seen).toEqual([
      "Settings were kept aside.",
      "Settings were kept aside. Libraries were kept aside.",
      "History is being read again.",
    ]);
  });
});
