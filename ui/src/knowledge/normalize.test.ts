import { describe, expect, it } from "vitest";
import { normalizeItem, normalizeLibraries, newKnowledgeId } from "./normalize";

const NOW = 1_700_000_000_000;

describe("entry normalisation", () => {
  it.each([
    ["cuts then trims the question", { question: " ".repeat(299) + "xy", answer: "a" }, { question: "x" }],
    ["cuts the answer to 3000", { question: "q", answer: "b".repeat(3500) }, { answer: "b".repeat(3000) }],
    ["cuts the tags to 120 and trims", { question: "q", tags: "  " + "t".repeat(200) }, { tags: "t".repeat(118) }],
    ["keeps a known source", { question: "q", source: "review" }, { source: "review" }],
    ["maps an unknown source to manual", { question: "q", source: "web" }, { source: "manual" }],
    ["stamps a missing time", { question: "q", updatedAt: "yesterday" }, { updatedAt: NOW }],
    ["keeps a given id and time", { id: "k-1", question: "q", updatedAt: 5 }, { id: "k-1", updatedAt: 5 }],
    ["keeps an answer-only entry", { answer: "only an answer" }, { question: "", answer: "only an answer" }],
  ])("%s", (_name, raw, expected) => {
    expect(normalizeItem(raw, NOW)).toMatchObject(expected);
  });

  it("drops an entry whose question and answer are blank", () => {
    expect(normalizeItem({ question: "  ", answer: "\n", tags: "x" }, NOW)).toBeUndefined();
    expect(normalizeItem("not an object", NOW)).toBeUndefined();
  });

  it("builds ids from the time in base 36 and five random characters", () => {
    expect(normalizeItem({ question: "q", id: "" }, NOW)!.id).toMatch(new RegExp(`^k-${NOW.toString(36)}-[0-9a-z]{5}$`));
    expect(newKnowledgeId("kb", NOW)).toMatch(new RegExp(`^kb-${NOW.toString(36)}-[0-9a-z]{5}$`));
  });
});

describe("library list normalisation", () => {
  it("treats anything but a list as empty", () => {
    expect(normalizeLibraries({ bases: [] })).toEqual([]);
    expect(normalizeLibraries(null)).toEqual([]);
  });

  it("skips libraries without an id and repeated ids; keeps only an exact true reference flag", () => {
    const list = normalizeLibraries(
      [
        { id: "", name: "no id" },
        { name: "missing id" },
        { id: "kb-a", name: "first", referenceOnly: "yes", updatedAt: 1 },
        { id: "kb-a", name: "repeat" },
        { id: "kb-b", name: "x".repeat(40) + "  ", referenceOnly: true },
      ],
      NOW,
    );
    expect(list.map((l) => [l.id, l.name, "referenceOnly" in l])).toEqual([
      ["kb-a", "first", false],
      ["kb-b", "x".repeat(30), true],
    ]);
    expect(list[1].updatedAt).toBe(NOW);
  });

  it("keeps the first of repeated entry ids, drops blank entries and caps the counts", () => {
    const entries = [
      { id: "k-1", question: "first" },
      { id: "k-1", question: "second" },
      { id: "k-2", question: "", answer: "" },
      ...Array.from({ length: 320 }, (_, i) => ({ id: `k-n${i}`, question: `q${i}` })),
    ];
    const libraries = Array.from({ length: 35 }, (_, i) => ({ id: `kb-${i}`, name: "", entries: i === 0 ? entries : [] }));
    const list = normalizeLibraries(libraries, NOW);
    expect(list).toHaveLength(30);
    expect(list[0].entries).toHaveLength(300);
    expect(list[0].entries[0]).toMatchObject({ id: "k-1", question: "first" });
    expect(list[0].entries[1].id).toBe("k-n0");
    expect(list[0].entries[299].id).toBe("k-n298");
  });
});
