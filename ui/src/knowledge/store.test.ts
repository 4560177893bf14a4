import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "../services/settings/fakeShell.testutil";

/** The knowledge modules as at a fresh page start. */
async function pageStart() {
  vi.resetModules();
  return import("./index");
}

const stored = [
  {
    id: "kb-1",
    name: "Mine",
    updatedAt: 1,
    entries: [
      { id: "k-1", question: "为什么离职", answer: "想找更大的平台", source: "import", updatedAt: 1 },
      { id: "k-1", question: "repeat id", answer: "dropped" },
    ],
  },
  { id: "kb-1", name: "repeated library" },
];

let errors: { mockRestore(): void; mock: { calls: unknown[][] } };
beforeEach(() => {
  localStorage.clear();
  errors = vi.spyOn(console, "error").mockImplementation(() => {});
});
afterEach(() => errors.mockRestore());

const logged = (text: string) => errors.mock.calls.some((call) => String(call[0]).includes(`[Knowledge]: ${text}`));

describe("outside the desktop shell", () => {
  it("loads from and saves to local storage, normalised", async () => {
    localStorage.setItem("zorv_ai_knowledge", JSON.stringify(stored));
    const kb = await pageStart();
    await kb.loadKnowledge();
    expect(kb.knowledgeSnapshot()).toEqual([
      {
        id: "kb-1",
        name: "Mine",
        updatedAt: 1,
        entries: [{ id: "k-1", question: "为什么离职", answer: "想找更大的平台", tags: "", source: "import", updatedAt: 1 }],
      },
    ]);

    kb.renameLibrary("kb-1", "Renamed");
    const saved = JSON.parse(localStorage.getItem("zorv_ai_knowledge")!);
    expect(saved[0].name).toBe("Renamed");
    expect(saved[0].updatedAt).toBeGreaterThan(1);
  });

  it("keeps unreadable local text aside under a new key, tells the user, and starts empty", async () => {
    localStorage.setItem("zorv_ai_knowledge", "{not json");
    const kb = await pageStart();
    const { subscribeNotices } = await import("../base/storedData");
    const notices: string[] = [];
    subscribeNotices((text) => notices.push(text));
    const told = vi.fn();
    kb.subscribeKnowledge(told);
    await Promise.all([kb.loadKnowledge(), kb.loadKnowledge()]);
    expect([kb.knowledgeSnapshot(), kb.knowledgeLoaded(), told.mock.calls.length]).toEqual([[], true, 1]);

    const aside = Object.keys(localStorage).find((key) => key.startsWith("zorv_ai_knowledge_unreadable_"))!;
    expect(aside).toMatch(/^zorv_ai_knowledge_unreadable_\d{8}-\d{6}$/);
    expect(localStorage.getItem(aside)).toBe("{not json");
    expect(notices.at(-1)).toContain(aside);
    kb.createLibrary("fresh");
    expect(JSON.parse(localStorage.getItem("zorv_ai_knowledge")!).map((l: { name: string }) => l.name)).toEqual(["fresh"]);
    expect(localStorage.getItem(aside)).toBe("{not json");
  });
});

describe("inside the desktop shell", () => {
  let shell: FakeShell;
  beforeEach(() => {
    shell = installFakeShell({ backendUrl: "http://127.0.0.1:9" }); // a closed port: no real peer
  });
  afterEach(() => shell.uninstall());

  const bases = () => shell.files.get("knowledge.json")?.get("bases") as { id: string; name: string }[] | undefined;

  it("reads the bases key of knowledge.json once per page and writes changes back there", async () => {
    shell.files.set("knowledge.json", new Map<string, unknown>([["bases", stored]]));
    localStorage.setItem("zorv_ai_knowledge", JSON.stringify([{ id: "kb-local", name: "browser copy" }]));
    const kb = await pageStart();
    await Promise.all([kb.loadKnowledge(), kb.loadKnowledge()]);
    expect(kb.knowledgeSnapshot().map((l) => l.id)).toEqual(["kb-1"]);
    expect(shell.calls.filter((c) => c.cmd === "plugin:store|get")).toHaveLength(1);
    expect(shell.calls.filter((c) => c.cmd === "plugin:store|load").map((c) => c.args)).toEqual([
      { path: "knowledge.json", defaults: {}, autoSave: 200 },
    ]);

    const created = kb.createLibrary("面试");
    await vi.waitFor(() => expect(bases()?.map((l) => l.name)).toEqual(["Mine", "面试"]));
    expect(created!.id).toMatch(/^kb-/);
    expect(JSON.parse(localStorage.getItem("zorv_ai_knowledge")!)[0].id).toBe("kb-local");
  });

  describe("when a read fails", () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => vi.useRealTimers());

    it("writes nothing over the stored libraries, reads again, and saves the edits made meanwhile with them", async () => {
      shell.files.set("knowledge.json", new Map<string, unknown>([["bases", stored]]));
      shell.failWhen((cmd) => cmd === "plugin:store|get", "Input/output error", 2);
      const kb = await pageStart();
      const { subscribeNotices } = await import("../base/storedData");
      const notices: string[] = [];
      subscribeNotices((text) => notices.push(text));
      await kb.loadKnowledge();
      expect([kb.knowledgeSnapshot(), kb.knowledgeLoaded()]).toEqual([[], true]);
      expect(logged("Failed to load knowledge bases")).toBe(true);
      expect(notices).toEqual([
        "Couldn’t read your answer libraries yet; trying again. Changes you make now are saved as soon as that works.",
      ]);

      const created = kb.createLibrary("made meanwhile")!;
      kb.addEntries(created.id, [{ question: "Why us?", answer: "Growth" }]);
      await vi.advanceTimersByTimeAsync(500); // the second read fails too
      expect(shell.calls.filter((c) => c.cmd === "plugin:store|set")).toEqual([]);
      expect(bases()!.map((l) => l.name)).toEqual(["Mine", "repeated library"]);

      await vi.advanceTimersByTimeAsync(2000);
      expect(kb.knowledgeSnapshot().map((l) => [l.name, l.entries.length])).toEqual([
        ["Mine", 1],
        ["made meanwhile", 1],
      ]);
      expect(bases()!.map((l) => l.name)).toEqual(["Mine", "made meanwhile"]);
    });

    it("a damaged file is kept aside and named to the user; the libraries start empty and save again", async () => {
      shell.damage("knowledge.json", '{"bases": [{"id": "kb-1", "name": "Mi');
      const kb = await pageStart();
      const { subscribeNotices } = await import("../base/storedData");
      const notices: string[] = [];
      subscribeNotices((text) => notices.push(text));
      await kb.loadKnowledge();
      const [name] = shell.keptAside.keys();
      expect(shell.keptAside.get(name)).toBe('{"bases": [{"id": "kb-1", "name": "Mi');
      expect(notices.at(-1)).toContain(name);
      expect(kb.knowledgeSnapshot()).toEqual([]);

      kb.createLibrary("new start");
      await vi.waitFor(() => expect(bases()?.map((l) => l.name)).toEqual(["new start"]));
    });
  });

  it("keeps the change in memory when the save fails", async () => {
    shell.failWhen((cmd) => cmd === "plugin:store|set", "disk full");
    const kb = await pageStart();
    await kb.loadKnowledge();
    kb.createLibrary("kept");
    await vi.waitFor(() => expect(logged("Failed to save knowledge bases")).toBe(true));
    expect(kb.knowledgeSnapshot().map((l) => l.name)).toEqual(["kept"]);
  });

  it("is loaded by the settings start-up once the library module is present", async () => {
    shell.files.set("knowledge.json", new Map<string, unknown>([["bases", stored]]));
    vi.resetModules();
    const kb = await import("./index");
    const settings = await import("../services/settings");
    await settings.startSettings();
    await vi.waitFor(() => expect(kb.knowledgeLoaded()).toBe(true));
    expect(kb.knowledgeSnapshot().map((l) => l.name)).toEqual(["Mine"]);
  });
});

describe("editing", () => {
  async function withLibrary(entries: unknown[] = []) {
    localStorage.setItem("zorv_ai_knowledge", JSON.stringify([{ id: "kb-1", name: "L", updatedAt: 1, entries }]));
    const kb = await pageStart();
    await kb.loadKnowledge();
    return kb;
  }
  const entriesOf = (kb: Awaited<ReturnType<typeof pageStart>>) => kb.knowledgeSnapshot()[0].entries;

  it("replaces an entry with an equal question even when full, but adds no new one", async () => {
    const full = Array.from({ length: 300 }, (_, i) => ({ id: `k-${i}`, question: `Question ${i}?`, answer: "old" }));
    const kb = await withLibrary(full);
    const count = kb.addEntries("kb-1", [
      { question: "question  5", answer: "new", source: "import" },
      { question: "a brand new one", answer: "skipped" },
    ]);
    expect(count).toBe(1);
    expect(entriesOf(kb)).toHaveLength(300);
    expect(entriesOf(kb)[5]).toMatchObject({ id: "k-5", question: "question  5", answer: "new", source: "import" });
  });

  it("puts new entries first, merges repeated questions of one call into the last, and counts both", async () => {
    const kb = await withLibrary([{ id: "k-old", question: "old", answer: "a" }]);
    const count = kb.addEntries("kb-1", [
      { id: "given-id", question: "Why leave?", answer: "first" },
      { question: "why LEAVE", answer: "second" },
      { question: "", answer: "" },
    ]);
    expect(count).toBe(2);
    const list = entriesOf(kb);
    expect(list.map((e) => [e.question, e.answer])).toEqual([
      ["why LEAVE", "second"],
      ["old", "a"],
    ]);
    expect(list[0].id).toMatch(/^k-[0-9a-z]+-[0-9a-z]{5}$/);
    expect(list[0].updatedAt).toBeGreaterThan(1);
  });

  it("updates and deletes entries and libraries, telling subscribers each time", async () => {
    const kb = await withLibrary([{ id: "k-1", question: "q", answer: "a", updatedAt: 1 }]);
    const told = vi.fn();
    kb.subscribeKnowledge(told);
    kb.updateEntry("kb-1", { ...entriesOf(kb)[0], answer: "changed" });
    expect(entriesOf(kb)[0]).toMatchObject({ id: "k-1", answer: "changed" });
    expect(entriesOf(kb)[0].updatedAt).toBeGreaterThan(1);

    kb.setReferenceOnly("kb-1", true);
    expect(kb.knowledgeSnapshot()[0].referenceOnly).toBe(true);
    kb.setReferenceOnly("kb-1", false);
    expect("referenceOnly" in kb.knowledgeSnapshot()[0]).toBe(false);

    kb.deleteEntry("kb-1", "k-1");
    expect(entriesOf(kb)).toEqual([]);
    kb.deleteLibrary("kb-1");
    expect(kb.knowledgeSnapshot()).toEqual([]);
    expect(told).toHaveBeenCalledTimes(5);
  });

  it("creates at most 30 libraries, cutting the name to 30 characters", async () => {
    const kb = await withLibrary();
    for (let i = 1; i < 30; i++) expect(kb.createLibrary(`L${i}`)).toBeDefined();
    expect(kb.createLibrary("one too many")).toBeUndefined();
    expect(kb.knowledgeSnapshot()).toHaveLength(30);
    kb.deleteLibrary("kb-1");
    expect(kb.createLibrary("n".repeat(40))!.name).toBe("n".repeat(30));
  });
});
