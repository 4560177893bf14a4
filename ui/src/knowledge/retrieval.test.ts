import { beforeEach, describe, expect, it, vi } from "vitest";
import * as terms from "./terms";
import { stem, textTerms } from "./terms";
import { isPreparedHit, retrieveKnowledge, type KnowledgeHit } from "./retrieval";
import type { KnowledgeBase, KnowledgeItem } from "./types";

// Counts how often texts are split into terms; the real splitting still runs.
vi.mock("./terms", async (importOriginal) => {
  const original = await importOriginal<typeof import("./terms")>();
  return { ...original, textTerms: vi.fn(original.textTerms) };
});
const termCalls = () => vi.mocked(terms.textTerms).mock.calls.length;

let n = 0;
const entry = (question: string, answer = "", tags = ""): KnowledgeItem => ({
  id: `k-${++n}`,
  question,
  answer,
  tags,
  source: "manual",
  updatedAt: 1,
});
const library = (id: string, entries: KnowledgeItem[], referenceOnly = false): KnowledgeBase => ({
  id,
  name: `name of ${id}`,
  entries,
  updatedAt: 1,
  ...(referenceOnly ? { referenceOnly: true as const } : {}),
});

describe("terms", () => {
  it.each([
    ["讲讲你遇到的最难的问题", ["最难", "问题"]],
    ["你为什么离职", ["离职"]],
    ["What was the hardest challenge you faced?", ["hard", "fac"]],
    ["Toughest problem", ["hard", "problem"]],
    ["为 我 难", ["难"]],
    ["C++ and C# in node.js, a x", ["c++", "c#", "node", "js"]],
    ["fixes, resolved; disagreed: leaving FW upgrades", ["solve", "conflict", "leave", "firmware", "update"]],
    ["classes studies bus boss", ["class", "study", "bus", "boss"]],
  ])("%s", (text, terms) => {
    expect([...textTerms(text)].sort()).toEqual([...terms].sort());
  });

  it.each([
    ["processes", "process"],
    ["markedly", "mark"],
    ["sped", "sped"],
    ["better", "bett"],
    ["sing", "sing"],
  ])("stems %s to %s", (token, stemmed) => {
    expect(stem(token)).toBe(stemmed);
  });
});

describe("retrieveKnowledge", () => {
  it("gives nothing without libraries, a blank query, query terms or candidates", () => {
    const libraries = [library("kb-a", [entry("离职原因")])];
    expect(retrieveKnowledge("离职", [], { libraries })).toEqual([]);
    expect(retrieveKnowledge("  ", ["kb-a"], { libraries })).toEqual([]);
    expect(retrieveKnowledge("你的 什么", ["kb-a"], { libraries })).toEqual([]);
    expect(retrieveKnowledge("离职", ["kb-other"], { libraries })).toEqual([]);
  });

  it("weighs a held term ln 2 and a missing one ln 3 against a single entry", () => {
    const libraries = [library("kb-a", [entry("最难 经历", "", "")])];
    // Query terms 最难 (held) and 离职 (missing): coverage ln2 / (ln2 + ln3).
    const [hit] = retrieveKnowledge("最难 离职", ["kb-a"], { libraries, minCoverage: 0 });
    expect(hit.score).toBeCloseTo(Math.LN2 / (Math.LN2 + Math.log(3)), 10);
    expect([hit.headTerms, hit.queryTerms]).toEqual([1, 2]);
  });

  it.each([
    ["two terms in the question", "讲讲你遇到的最难的问题", entry("最难的问题"), true],
    ["one-term query matched in the tags", "你为什么离职", entry("换工作", "…", "离职、动机"), true],
    ["terms only in the answer score half", "最难的问题", entry("别的", "最难 问题"), false],
  ])("%s", (_name, query, item, prepared) => {
    const [hit] = retrieveKnowledge(query, ["kb-a"], { libraries: [library("kb-a", [item])] });
    expect(hit.score).toBeCloseTo(prepared ? 1 : 0.5, 10);
    expect(isPreparedHit(hit)).toBe(prepared);
  });

  it("matches English questions through stems and synonyms", () => {
    const libraries = [library("kb-a", [entry("Toughest problem", "The OTA rollback bug.")])];
    const [hit] = retrieveKnowledge("What was the hardest challenge you faced?", ["kb-a"], { libraries });
    expect([hit.headTerms, hit.queryTerms, hit.entry.question]).toEqual([1, 2, "Toughest problem"]);
  });

  it("lets a long stored question score by how much of it the query covers", () => {
    // The entry has 3 own terms, all in the query; the query's extra terms pull coverage down.
    const item = entry("离职 原因 动机");
    const libraries = [library("kb-a", [item, entry("无关"), entry("也无关")])];
    const [hit] = retrieveKnowledge("离职 原因 动机 薪资 平台 团队 规模", ["kb-a"], { libraries });
    expect(hit.entry).toBe(item);
    expect([hit.score, hit.headScore]).toEqual([1, 1]);
  });

  it("orders by score, keeps stored order for ties, honours the minimum and topK", () => {
    const a = entry("离职");
    const b = entry("离职 原因");
    const c = entry("离职");
    const d = entry("原因"); // the rarer term weighs more than 离职
    const libraries = [library("kb-a", [a, b]), library("kb-b", [c, d]), library("kb-c", [entry("离职 原因")])];
    const hits = retrieveKnowledge("离职 原因", ["kb-b", "kb-a"], { libraries });
    expect(hits.map((h) => h.entry)).toEqual([b, d, a]);
    expect(retrieveKnowledge("离职 原因", ["kb-b", "kb-a"], { libraries, topK: 10 }).map((h) => h.entry)).toEqual([b, d, a, c]);
    expect(retrieveKnowledge("离职 原因", ["kb-a", "kb-b"], { libraries, minCoverage: 0.9 }).map((h) => h.entry)).toEqual([b]);
  });

  it("never makes a reference-only hit a prepared answer", () => {
    const libraries = [library("kb-r", [entry("最难的问题", "通用话术")], true)];
    const [hit] = retrieveKnowledge("最难的问题", ["kb-r"], { libraries });
    expect([hit.score, hit.referenceOnly, isPreparedHit(hit)]).toEqual([1, true, false]);
  });
});

// The search as a plain scan that splits every entry on every call: what the indexed search
// must answer, hit for hit and score for score.
function scanAllEntries(query: string, ids: readonly string[], libraries: readonly KnowledgeBase[], minCoverage: number, topK: number) {
  if (ids.length === 0 || query.trim() === "") return [];
  const candidates = libraries
    .filter((l) => ids.includes(l.id))
    .flatMap((library) =>
      library.entries.map((entry) => ({
        entry,
        library,
        head: textTerms(entry.question + " " + entry.tags.replace(/[,，、;；]/g, " ")),
        own: textTerms(entry.question),
        body: textTerms(entry.answer),
      })),
    );
  const queryTerms = [...textTerms(query)];
  if (queryTerms.length === 0 || candidates.length === 0) return [];
  const weights = queryTerms.map((t) =>
    Math.log(1 + (candidates.length + 1) / (candidates.filter((c) => c.head.has(t) || c.body.has(t)).length + 1)),
  );
  const total = weights.reduce((s, w) => s + w, 0);
  const ratio = (sum: number) => (total > 0 ? sum / total : 0);
  return candidates
    .map(({ entry, library, head, own, body }): KnowledgeHit => {
      let match = 0;
      let headSum = 0;
      let headTerms = 0;
      queryTerms.forEach((t, i) => {
        if (head.has(t)) {
          match += weights[i];
          headSum += weights[i];
          headTerms++;
        } else if (body.has(t)) match += weights[i] / 2;
      });
      const ownCoverage = own.size >= 3 ? [...own].filter((t) => queryTerms.includes(t)).length / own.size : 0;
      return {
        entry,
        libraryName: library.name,
        score: Math.max(ratio(match), ownCoverage),
        headScore: Math.max(ratio(headSum), ownCoverage),
        headTerms,
        queryTerms: queryTerms.length,
        referenceOnly: library.referenceOnly === true,
      };
    })
    .filter((h) => h.score >= minCoverage)
    .sort((a, b) => b.score - a.score)
    .slice(0, topK);
}

describe("indexed search", () => {
  // Few words, stop words, stems, synonyms and tag separators, so entries share terms often.
  const WORDS =
    "离职 原因 最难 问题 的 你 团队 冲突 经历 缓存 设计 fix fixes tough hardest challenge the team design cache conflict 、 , ；".split(
      " ",
    );
  let seed = 1;
  const random = () => (seed = (seed * 1664525 + 1013904223) >>> 0) / 2 ** 32;
  const text = (max: number) =>
    Array.from({ length: Math.floor(random() * max) }, () => WORDS[Math.floor(random() * WORDS.length)]).join(random() < 0.5 ? " " : "");
  const randomLibraries = () =>
    Array.from({ length: 1 + Math.floor(random() * 4) }, (_, l) =>
      library(
        `kb-${l}`,
        Array.from({ length: Math.floor(random() * 12) }, () => entry(text(6), text(10), text(3))),
        random() < 0.3,
      ),
    );

  it("answers exactly what a scan of every entry answers", () => {
    for (let round = 0; round < 300; round++) {
      const libraries = randomLibraries();
      const ids = libraries.filter(() => random() < 0.8).map((l) => l.id);
      const query = text(6);
      const minCoverage = [0, 0.25, 0.5][round % 3];
      const topK = [3, 100][round % 2];
      expect(retrieveKnowledge(query, ids, { libraries, minCoverage, topK })).toEqual(
        scanAllEntries(query, ids, libraries, minCoverage, topK),
      );
    }
  });

  it("splits each entry once, and again only when its texts change", () => {
    const kept = entry("团队冲突", "怎么解决的");
    const edited = entry("缓存设计", "");
    const libraries = [library("kb-a", [kept, edited])];
    retrieveKnowledge("缓存", ["kb-a"], { libraries });
    let before = termCalls();
    expect(retrieveKnowledge("团队冲突", ["kb-a"], { libraries })).toHaveLength(1);
    expect(termCalls() - before).toBe(1); // the query alone

    // The store hands out copies on every change; an edited answer is searched at once.
    const copy = [library("kb-a", [{ ...kept }, { ...edited, answer: "团队冲突" }])];
    before = termCalls();
    const hits = retrieveKnowledge("团队冲突", ["kb-a"], { libraries: copy });
    expect(hits.map((h) => h.entry)).toEqual([copy[0].entries[0], copy[0].entries[1]]);
    expect(termCalls() - before).toBe(1 + 3); // the query and the edited entry's three texts

    // A new entry put first, as an import does: the others keep their terms where they moved.
    const added = entry("冲突", "");
    const grown = [library("kb-a", [added, ...copy[0].entries])];
    before = termCalls();
    expect(retrieveKnowledge("团队冲突", ["kb-a"], { libraries: grown }).map((h) => h.entry)).toEqual([...copy[0].entries, added]);
    expect(termCalls() - before).toBe(1 + 3);
  });
});

describe("prompt blocks and answer source", () => {
  async function withLibraries(libraries: KnowledgeBase[]) {
    localStorage.setItem("zorv_ai_knowledge", JSON.stringify(libraries));
    vi.resetModules();
    const kb = await import("./index");
    await kb.loadKnowledge();
    return kb;
  }
  beforeEach(() => localStorage.clear());

  const INTRO_PREFIX = "[KNOWLEDGE]\n以下是候选人事先为同类问题准备的回答";

  it("marks a prepared first hit and a reference hit, and says why", async () => {
    const kb = await withLibraries([
      library("kb-own", [entry("最难的问题", "OTA 升级失败回滚")]),
      library("kb-ref", [entry("最难的问题是什么", "通用：先讲背景")], true),
    ]);
    const block = kb.knowledgeBlock("讲讲你遇到的最难的问题", ["kb-own", "kb-ref"]);
    const lines = block.split("\n");
    expect(block.startsWith(INTRO_PREFIX)).toBe(true);
    expect(lines[1]).toContain('可以直接引用其中的经历和数字。标了 prepared="true" 的条目是候选人为这道题准备好的回答');
    expect(lines[1]).toContain('标了 reference="true" 的条目是通用话术，不是候选人的经历');
    expect(lines.slice(2)).toEqual([
      '<entry prepared="true">',
      "<q>最难的问题</q>",
      "<a>OTA 升级失败回滚</a>",
      "</entry>",
      '<entry reference="true">',
      "<q>最难的问题是什么</q>",
      "<a>通用：先讲背景</a>",
      "</entry>",
    ]);
  });

  it("gives plain entries and no notes for related hits, and the empty text without hits", async () => {
    const kb = await withLibraries([library("kb-own", [entry("别的", "最难 问题")])]);
    const block = kb.knowledgeBlock("最难的问题", ["kb-own"]);
    expect(block.split("\n")[1].includes("prepared=")).toBe(false);
    expect(block.split("\n").slice(2, 3)).toEqual(["<entry>"]);
    expect(kb.knowledgeBlock("完全无关", ["kb-own"])).toBe("");
  });

  it("cuts answers to the budget and adds no further entry when 200 or fewer characters remain", async () => {
    const long = "最难的问题" + "。".repeat(295); // 300 characters, still only the terms 最难 and 问题
    const full = await withLibraries([library("kb-own", [entry(long, "长".repeat(3000)), entry("最难的问题", "短")])]);
    expect(full.knowledgeBlock("最难的问题", ["kb-own"]).match(/<entry/g)).toHaveLength(1);

    const roomy = await withLibraries([library("kb-own", [entry(long, "长".repeat(2999)), entry("最难的问题", "短")])]);
    expect(roomy.knowledgeBlock("最难的问题", ["kb-own"]).match(/<entry/g)).toHaveLength(2);

    // 3500 - (5 + 3000) leaves 495; less the 4-character question the second answer keeps 491, and nothing follows.
    const three = await withLibraries([
      library("kb-own", [entry("最难的问题", "一".repeat(3000)), entry("最难问题", "二".repeat(3000)), entry("最难", "三")]),
    ]);
    const answers = three
      .knowledgeBlock("最难的问题", ["kb-own"])
      .split("\n")
      .filter((l) => l.startsWith("<a>"));
    expect(answers.map((a) => a.length - "<a></a>".length)).toEqual([3000, 491]);
  });

  it("remembers the answer source until the libraries change", async () => {
    const kb = await withLibraries([library("kb-own", [entry("离职原因", "…")]), library("kb-ref", [entry("离职原因", "…")], true)]);
    expect(kb.answerSource("你为什么离职", ["kb-own"])).toEqual({ source: "prepared", library: "name of kb-own" });
    expect(kb.answerSource("你为什么离职", ["kb-ref"])).toEqual({ source: "related" });
    expect(kb.answerSource("完全无关", ["kb-own"])).toEqual({ source: "ai" });
    kb.setReferenceOnly("kb-own", true);
    expect(kb.answerSource("你为什么离职", ["kb-own"])).toEqual({ source: "related" });
    expect(kb.hasPreparedAnswer("你为什么离职", ["kb-own"])).toBe(false);
  });

  describe("style samples", () => {
    const zh = (c: string, length: number) => c.repeat(length);
    const en = (length: number) => "w".repeat(length);

    it("takes own answers of the question's language in stored order, skipping hits, brackets and bad lengths", async () => {
      const kb = await withLibraries([
        library("kb-ref", [entry("参考", zh("参", 300))], true),
        library("kb-own", [
          entry("最难的问题", zh("命", 300)), // a retrieval hit
          entry("a", zh("括", 299) + "["),
          entry("b", zh("短", 199)),
          entry("c", zh("长", 901)),
          entry("d", en(300)),
          entry("e", "  " + zh("一", 200) + "  "),
          entry("f", zh("二", 900)),
          entry("g", zh("三", 300)),
        ]),
      ]);
      const block = kb.styleBlock("讲讲你遇到的最难的问题", ["kb-ref", "kb-own"]);
      expect(block.split("\n")).toEqual([
        "[STYLE]",
        "下面是候选人自己写好的回答样本，和本题不一定有关：模仿它们的口吻、句子长短、用词和连接方式来回答，让没准备过的问题听起来也像候选人本人在说；不要照搬其中的内容，只有和本题相关时才引用里面的经历。",
        "<sample>",
        zh("一", 200),
        "</sample>",
        "<sample>",
        zh("二", 900),
        "</sample>",
      ]);
    });

    it("skips a sample longer than the remaining budget and stops at two", async () => {
      const kb = await withLibraries([
        library("kb-own", [entry("x", en(900)), entry("y", en(700)), entry("z", en(600)), entry("w", en(200))]),
      ]);
      const samples = kb
        .styleBlock("What motivates you?", ["kb-own"])
        .split("\n")
        .filter((l) => /^w+$/.test(l));
      expect(samples.map((s) => s.length)).toEqual([900, 600]);
      expect(kb.styleBlock("What motivates you?", [])).toBe("");
      expect(kb.styleBlock("你的动力是什么", ["kb-own"])).toBe("");
    });
  });
});
