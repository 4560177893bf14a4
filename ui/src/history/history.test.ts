import { afterEach, describe, expect, it, vi, type Mock } from "vitest";
import { ConversationStore, CONVERSATIONS_KEY, type HistoryBackend } from "./conversationStore";
import { isConversation } from "./validity";
import { cleanTranscript, pairQuestionsWithAnswers, bigramSimilarity, normalizeForMatch } from "./transcript";
import { conversationTitle, formatOffset, sessionSpanLabel, questionCount, filterConversations } from "./labels";
import type { Conversation, QuestionLogEntry, TranscriptEntry } from "./types";

afterEach(() => vi.useRealTimers());

function fakeBackend(inShell: boolean, files: Record<string, string> = {}) {
  const local = new Map<string, string>();
  const failSave = new Set<string>();
  const invoke = vi.fn(async (cmd: string, args: Record<string, unknown> = {}) => {
    const id = args.id as string;
    if (cmd === "session_list") return Object.values(files);
    if (cmd === "session_save") {
      if (failSave.has(id)) throw "Write failed: disk full";
      files[id] = args.json as string;
      return null;
    }
    if (cmd === "session_delete") {
      delete files[id];
      return null;
    }
    throw `unknown ${cmd}`;
  });
  let clock = 1_000;
  const log = () => ({ debug: vi.fn(), info: vi.fn(), warn: vi.fn(), error: vi.fn() });
  const backend: HistoryBackend & { tick(ms?: number): void; notice: Mock<(text: string) => void> } = {
    isInShell: () => inShell,
    invoke,
    readLocal: (k) => local.get(k) ?? null,
    writeLocal: (k, v) => void local.set(k, v),
    removeLocal: (k) => void local.delete(k),
    keepLocalAside: (k) => {
      local.set(k + "_unreadable_20260102-030405", local.get(k)!);
      return k + "_unreadable_20260102-030405";
    },
    notice: vi.fn<(text: string) => void>(),
    now: () => clock,
    tick: (ms = 1) => void (clock += ms),
    log: log(),
    hookLog: log(),
  };
  return { backend, files, local, failSave, invoke };
}

const record = (id: string, updatedAt: number, extra: Partial<Conversation> = {}): Conversation => ({
  id,
  title: id,
  mode: "general",
  messages: [],
  createdAt: updatedAt,
  updatedAt,
  ...extra,
});
const user = (content: string) => ({ id: "m" + content, role: "user" as const, content });

describe("record validity", () => {
  it.each([
    [{ id: "a", messages: [], updatedAt: 1 }, true],
    [{ id: "a", messages: [] }, false],
    [{ id: 5, messages: [], updatedAt: 1 }, false],
    [{ id: "a", messages: "x", updatedAt: 1 }, false],
    [{ id: "a", messages: [], updatedAt: "1" }, false],
    [null, false],
  ])("%j -> %s", (value, valid) => expect(isConversation(value)).toBe(valid));
});

describe("saving the current conversation", () => {
  it("saves nothing without content; the first save creates conv-<now>, later saves keep id and createdAt", async () => {
    const { backend, files } = fakeBackend(true);
    const store = new ConversationStore(backend);
    expect(store.saveCurrentConversation([], "interview", { transcript: [], questionLog: [] })).toBeUndefined();
    expect(store.getState().conversations).toHaveLength(0);

    const id = store.saveCurrentConversation([user("什么是幂等")], "general");
    expect(id).toBe("conv-1000");
    backend.tick(500);
    expect(store.saveCurrentConversation([user("什么是幂等"), user("再说说")], "general")).toBe(id);
    const saved = store.findConversation(id!)!;
    expect(saved).toMatchObject({ createdAt: 1000, updatedAt: 1500, title: "什么是幂等" });
    await vi.waitFor(() => expect(JSON.parse(files[id!]).updatedAt).toBe(1500));
  });

  it("marks a chat saved with the live panel closed, keeps a mock's kind and its review", () => {
    const { backend } = fakeBackend(true);
    const store = new ConversationStore(backend);
    const id = store.saveCurrentConversation([user("hi")], "interview", { transcript: [], questionLog: [] }, true)!;
    expect(store.findConversation(id)!.kind).toBe("chat");
    expect(store.findConversation(id)).not.toHaveProperty("transcript");

    store.addConversation(record("mock-5", 5, { kind: "mock", review: { score: 3 } }));
    store.loadConversation("mock-5");
    store.saveCurrentConversation([user("q")], "interview", null, true);
    expect(store.findConversation("mock-5")).toMatchObject({ kind: "mock", review: { score: 3 } });
  });
});

describe("the 200-record limit", () => {
  it("a 201st new record deletes the records beyond 200, files included; updates delete nothing and keep position", async () => {
    const { backend, files, invoke } = fakeBackend(true);
    const store = new ConversationStore(backend);
    for (let i = 1; i <= 200; i++) store.upsertConversation(record(`conv-${i}`, i));
    await vi.waitFor(() => expect(Object.keys(files)).toHaveLength(200));

    store.upsertConversation(record("conv-150", 999, { title: "changed" }));
    const list = store.getState().conversations;
    expect(list).toHaveLength(200);
    expect(list[50]).toMatchObject({ id: "conv-150", title: "changed" });
    expect(invoke.mock.calls.some((c) => c[0] === "session_delete")).toBe(false);

    store.upsertConversation(record("conv-201", 201));
    expect(store.getState().conversations[0].id).toBe("conv-201");
    expect(store.getState().conversations.map((r) => r.id)).not.toContain("conv-1");
    await vi.waitFor(() => expect(files["conv-1"]).toBeUndefined());
    expect(Object.keys(files)).toHaveLength(200);
  });
});

describe("loading", () => {
  it("skips invalid texts, sorts newest first, and keeps newer unsaved records from memory", async () => {
    const { backend } = fakeBackend(true, {
      a: JSON.stringify(record("conv-a", 10)),
      b: JSON.stringify({ id: "conv-b", messages: [] }),
      c: "{not json",
      d: JSON.stringify(record("conv-d", 30, { title: "stored" })),
      e: JSON.stringify(record("conv-e", 50, { title: "stored" })),
    });
    const store = new ConversationStore(backend);
    store.upsertConversation(record("conv-d", 40, { title: "memory" }));
    store.upsertConversation(record("conv-e", 20, { title: "memory" }));
    const list = await store.ensureLoaded();
    expect(list.map((r) => [r.id, r.title])).toEqual([
      ["conv-e", "stored"],
      ["conv-d", "memory"],
      ["conv-a", "conv-a"],
    ]);
    expect(store.getState().historyLoaded).toBe(true);
    expect(backend.hookLog.info).toHaveBeenCalledWith("Loaded 3 conversations");
  });

  it("a failing list command is logged, shown and tried again, never taken for no records", async () => {
    vi.useFakeTimers();
    const { backend, invoke } = fakeBackend(true, { a: JSON.stringify(record("conv-a", 5)) });
    invoke.mockImplementationOnce(async () => Promise.reject("Read dir failed: x"));
    const store = new ConversationStore(backend);
    expect(await store.loadConversations()).toEqual([]);
    expect(backend.log.error).toHaveBeenCalledWith("Failed to load sessions", { error: "Read dir failed: x" });
    expect(backend.notice).toHaveBeenCalledWith(expect.stringContaining("history"));
    await vi.advanceTimersByTimeAsync(500);
    expect(store.getState().conversations.map((r) => r.id)).toEqual(["conv-a"]);
  });

  it("outside the shell, a local copy that cannot be read is kept aside before the list starts over", async () => {
    const { backend, local } = fakeBackend(false);
    local.set(CONVERSATIONS_KEY, "[{broken");
    const store = new ConversationStore(backend);
    expect(await store.loadConversations()).toEqual([]);
    expect(local.get(CONVERSATIONS_KEY + "_unreadable_20260102-030405")).toBe("[{broken");
    expect(backend.notice).toHaveBeenCalledWith(expect.stringContaining(CONVERSATIONS_KEY + "_unreadable_20260102-030405"));
    store.addConversation(record("conv-1", 1));
    expect(JSON.parse(local.get(CONVERSATIONS_KEY)!).map((r: Conversation) => r.id)).toEqual(["conv-1"]);
  });

  it("outside the shell, a save before the list was read adds to the stored list instead of replacing it", async () => {
    const { backend, local } = fakeBackend(false);
    local.set(CONVERSATIONS_KEY, JSON.stringify([record("conv-old", 1)]));
    const store = new ConversationStore(backend);
    store.addConversation(record("conv-new", 2));
    expect(JSON.parse(local.get(CONVERSATIONS_KEY)!).map((r: Conversation) => r.id)).toEqual(["conv-old"]);
    await store.loadConversations();
    expect(JSON.parse(local.get(CONVERSATIONS_KEY)!).map((r: Conversation) => r.id)).toEqual(["conv-new", "conv-old"]);
  });

  it("outside the shell the list is the local storage copy, and changes are written back", async () => {
    const { backend, local, invoke } = fakeBackend(false);
    local.set(CONVERSATIONS_KEY, JSON.stringify([record("conv-1", 1), { bad: true }, record("conv-2", 2)]));
    const store = new ConversationStore(backend);
    expect(store.listConversations().map((r) => r.id)).toEqual(["conv-1", "conv-2"]);
    await store.loadConversations();
    store.deleteConversation("conv-2");
    expect(JSON.parse(local.get(CONVERSATIONS_KEY)!).map((r: Conversation) => r.id)).toEqual(["conv-1"]);
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe("migration from local storage", () => {
  it("moves the records not yet stored and removes the key when all saves succeed", async () => {
    const { backend, files, local } = fakeBackend(true, { x: JSON.stringify(record("conv-1", 5, { title: "file" })) });
    local.set(CONVERSATIONS_KEY, JSON.stringify([record("conv-1", 9, { title: "local" }), record("conv-2", 2), { id: "x" }]));
    const store = new ConversationStore(backend);
    const list = await store.loadConversations();
    expect(list.map((r) => [r.id, r.title])).toEqual([
      ["conv-1", "file"],
      ["conv-2", "conv-2"],
    ]);
    expect(Object.keys(files).sort()).toEqual(["conv-2", "x"]);
    expect(local.has(CONVERSATIONS_KEY)).toBe(false);
    expect(backend.log.info).toHaveBeenCalledWith("Migrated 1 conversations from localStorage");
  });

  it("moves nothing while the stored records cannot be listed, so an older copy never replaces a newer record", async () => {
    vi.useFakeTimers();
    const newer = JSON.stringify(record("conv-1", 9, { title: "newer, stored" }));
    const { backend, files, local, invoke } = fakeBackend(true, { "conv-1": newer });
    local.set(CONVERSATIONS_KEY, JSON.stringify([record("conv-1", 2, { title: "older, local" })]));
    invoke.mockImplementationOnce(async () => Promise.reject("Read dir failed: busy"));
    const store = new ConversationStore(backend);
    await store.loadConversations();
    expect(invoke.mock.calls.filter(([cmd]) => cmd === "session_save")).toEqual([]);
    expect(local.has(CONVERSATIONS_KEY)).toBe(true);

    await vi.advanceTimersByTimeAsync(500);
    expect(files["conv-1"]).toBe(newer);
    expect(store.findConversation("conv-1")!.title).toBe("newer, stored");
  });

  it("keeps a local copy whose stored record cannot be read, neither saving it nor removing it", async () => {
    const damaged = '{"id":"conv-1","messages":[{"role":"user","content":"newer';
    const { backend, files, local } = fakeBackend(true, { "conv-1": damaged });
    local.set(CONVERSATIONS_KEY, JSON.stringify([record("conv-1", 2), record("conv-2", 3)]));
    const store = new ConversationStore(backend);
    expect((await store.loadConversations()).map((r) => r.id)).toEqual(["conv-2"]);
    expect(files["conv-1"]).toBe(damaged);
    expect(Object.keys(files).sort()).toEqual(["conv-1", "conv-2"]);
    expect(JSON.parse(local.get(CONVERSATIONS_KEY)!).map((r: Conversation) => r.id)).toEqual(["conv-1", "conv-2"]);
  });

  it("keeps the key when a save fails, but still lists the records", async () => {
    const { backend, local, failSave } = fakeBackend(true);
    local.set(CONVERSATIONS_KEY, JSON.stringify([record("conv-1", 1), record("conv-2", 2)]));
    failSave.add("conv-2");
    const store = new ConversationStore(backend);
    expect((await store.loadConversations()).map((r) => r.id)).toEqual(["conv-2", "conv-1"]);
    expect(local.has(CONVERSATIONS_KEY)).toBe(true);
    expect(backend.log.error).toHaveBeenCalledWith("Failed to migrate conversations; keeping localStorage copy");
  });
});

describe("hook operations", () => {
  it("loads, deletes and starts over, clearing the current id", () => {
    const { backend } = fakeBackend(true);
    const store = new ConversationStore(backend);
    store.addConversation(record("conv-1", 1));
    expect(store.loadConversation("nope")).toBeUndefined();
    expect(backend.hookLog.warn).toHaveBeenCalledWith("Conversation not found", { id: "nope" });
    expect(store.loadConversation("conv-1")?.id).toBe("conv-1");
    expect(store.getState().currentConversationId).toBe("conv-1");
    store.attachReview("conv-1", { overall: 80 });
    expect(store.findConversation("conv-1")!.review).toEqual({ overall: 80 });
    store.removeConversation("conv-1");
    expect(store.getState()).toMatchObject({ currentConversationId: null, conversations: [] });
  });
});

const remote = (tsStart: number, tsEnd: number, text: string): TranscriptEntry => ({ source: "remote", tsStart, tsEnd, text });
const self = (tsStart: number, tsEnd: number, text: string): TranscriptEntry => ({ source: "self", tsStart, tsEnd, text });

describe("echo filtering", () => {
  it("drops a self entry echoing a remote one 0.5 s earlier and keeps the same words 2 s later", () => {
    const said = "How would you design a rate limiter for the API?";
    const near = cleanTranscript([remote(1000, 4000, said), self(4500, 7000, "how would you design a rate limiter for the api")]);
    expect(near.map((e) => e.source)).toEqual(["remote"]);
    const far = cleanTranscript([remote(1000, 4000, said), self(6000, 9000, "how would you design a rate limiter for the api")]);
    expect(far.map((e) => e.source)).toEqual(["remote", "self"]);
  });

  it("uses containment against the joined remote pieces; blank entries vanish", () => {
    const entries = [
      remote(0, 2000, "我们先聊聊缓存"),
      remote(2100, 4000, "然后说说分布式锁怎么实现"),
      self(1000, 3500, "聊聊缓存然后说说"), // no single piece is similar enough, the joined text contains it
      self(3600, 4500, "聊聊缓存我觉得可以用"),
      self(5000, 6000, "   "),
    ];
    expect(bigramSimilarity("聊聊缓存然后说说", "我们先聊聊缓存")).toBeLessThan(0.6);
    expect(cleanTranscript(entries).map((e) => e.text)).toEqual(["我们先聊聊缓存", "然后说说分布式锁怎么实现", "聊聊缓存我觉得可以用"]);
  });

  it("similarity basics", () => {
    expect(normalizeForMatch("  Hello,  World!! 你好 ")).toBe("hello world 你好");
    expect(bigramSimilarity("a", "A")).toBe(1);
    expect(bigramSimilarity("", "")).toBe(0);
    expect(bigramSimilarity("abab", "ab")).toBeCloseTo((2 * 1) / 4);
  });
});

describe("pairing questions with answers", () => {
  const q = (turnId: number, committedAt: number, ignored = false): QuestionLogEntry => ({
    turnId,
    question: `q${turnId}`,
    text: `q${turnId}`,
    committedAt,
    ignored,
  });

  it("an answer belongs to a question from 1500 ms before its commit to 1500 ms before the next", () => {
    const pairs = pairQuestionsWithAnswers(
      [self(38_400, 39_000, "first answer"), self(38_600, 39_500, "second answer")],
      [q(2, 40_000), q(1, 10_000), q(3, 20_000, true)],
    );
    expect(pairs.map((p) => [p.question.turnId, p.answer.map((a) => a.text)])).toEqual([
      [1, ["first answer"]],
      [2, ["second answer"]],
    ]);
  });

  it("follow-ups stop at the start of the next question's utterance, stepping back over close remote pieces", () => {
    const transcript = [
      remote(11_000, 12_000, "follow up"),
      remote(20_000, 25_000, "unrelated remark"),
      remote(28_000, 32_000, "so, about caching"),
      remote(33_500, 38_000, "how would you invalidate it"),
    ];
    const [first] = pairQuestionsWithAnswers(transcript, [q(1, 10_000), q(2, 39_000)]);
    // 33.5 s steps back to 28 s (gap 1.5 s) but not to 20 s (gap 3 s).
    expect(first.followUps.map((e) => e.text)).toEqual(["follow up", "unrelated remark"]);
  });
});

describe("labels", () => {
  it("formats offsets", () => {
    expect(formatOffset(3_725_000, 0)).toBe("62:05");
    expect(formatOffset(500, 1000)).toBe("00:00");
  });

  it("shows both full dates when a record spans midnight", () => {
    const createdAt = new Date(2026, 2, 7, 23, 50).getTime();
    expect(sessionSpanLabel({ createdAt, updatedAt: new Date(2026, 2, 8, 0, 20).getTime() })).toBe(
      "2026-03-07 23:50\u20132026-03-08 00:20",
    );
    expect(sessionSpanLabel({ createdAt, updatedAt: createdAt + 300_000 })).toBe("2026-03-07 23:50\u201323:55");
  });

  it("titles from the first user message or the first question asked, cut to 30 characters on one line", () => {
    expect(conversationTitle([user("line one\nline two")])).toBe("line one line two");
    expect(conversationTitle([], [q0("ignored", true), q0("讲讲你最有成就感的项目", false)])).toBe("讲讲你最有成就感的项目");
    expect(Array.from(conversationTitle([user("字".repeat(40))]))).toHaveLength(30);
    expect(["新对话", "New chat"]).toContain(conversationTitle([]));
  });

  it("counts questions and filters interview records", () => {
    const live = record("conv-1", 1, { mode: "interview", questionLog: [q0("a", false), q0("b", true)] });
    const chat = record("conv-2", 2, { mode: "interview", kind: "chat", messages: [user("x"), user("y")] });
    const mock = record("mock-3", 3, { kind: "mock" });
    expect([questionCount(live), questionCount(chat)]).toEqual([1, 2]);
    expect(filterConversations([live, chat, mock], "interview").map((r) => r.id)).toEqual(["conv-1", "mock-3"]);
    expect(filterConversations([live, chat, mock], "chat").map((r) => r.id)).toEqual(["conv-2"]);
  });
});

function q0(question: string, ignored: boolean): QuestionLogEntry {
  return { turnId: 1, question, text: question, committedAt: 0, ignored };
}
