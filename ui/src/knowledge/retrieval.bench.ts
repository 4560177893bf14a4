// One retrieval against libraries of 100 to 10,000 entries shaped like real ones (a Chinese or
// English question, tags, an answer of a few hundred characters), and the first retrieval after
// the libraries were loaded (which reads every entry's terms) or one entry was edited.
//   cd ui && npx vitest bench --run src/knowledge/retrieval.bench.ts
import { bench, describe } from "vitest";
import { normalizeLibraries } from "./normalize";
import { retrieveKnowledge } from "./retrieval";
import type { KnowledgeBase, KnowledgeItem } from "./types";

// A fixed pseudo-random sequence, so every run searches the same libraries.
function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

const HANZI = "项目团队经验设计系统性能优化数据库缓存线上故障排查沟通冲突离职原因成长目标压力管理客户需求技术方案架构测试发布回滚监控指标";
const WORDS = (
  "project team design system performance database cache outage debug conflict manager customer " +
  "requirement release rollback monitoring latency migration deadline priority feedback ownership"
).split(" ");

function makeLibraries(entries: number, seed: number): KnowledgeBase[] {
  const next = random(seed);
  const pick = (n: number) => Math.floor(next() * n);
  const hanzi = (length: number) => Array.from({ length }, () => HANZI[pick(HANZI.length)]).join("");
  const words = (count: number) => Array.from({ length: count }, () => WORDS[pick(WORDS.length)]).join(" ");
  const libraries: KnowledgeBase[] = [];
  for (let made = 0; made < entries;) {
    const list: KnowledgeItem[] = [];
    for (; list.length < 300 && made < entries; made++) {
      const chinese = next() < 0.5;
      list.push({
        id: `k-${seed}-${made}`,
        question: chinese ? `讲讲你${hanzi(12)}的经历` : `Tell me about ${words(6)}?`,
        answer: chinese ? hanzi(300) : words(60),
        tags: chinese ? `${hanzi(2)}、${hanzi(2)}` : `${words(1)}, ${words(1)}`,
        source: "manual",
        updatedAt: 1,
      });
    }
    libraries.push({ id: `kb-${seed}-${libraries.length}`, name: `library ${libraries.length}`, entries: list, updatedAt: 1 });
  }
  return libraries;
}

const QUERY = "讲讲你在项目里遇到的线上故障，怎么排查和回滚的？";

describe("retrieval", () => {
  for (const size of [100, 1000, 3000, 10000]) {
    const libraries = makeLibraries(size, 7);
    const ids = libraries.map((l) => l.id);
    bench(`retrieve @${size}`, () => {
      retrieveKnowledge(QUERY, ids, { libraries });
    });
  }
});

describe("first retrieval after load", () => {
  // Libraries of the same shape but other entries each time, as a fresh load would give.
  const loads = Array.from({ length: 16 }, (_, i) => makeLibraries(10000, 100 + i));
  let round = 0;
  bench(
    "retrieve after load @10000",
    () => {
      const libraries = loads[round++ % loads.length];
      retrieveKnowledge(
        QUERY,
        libraries.map((l) => l.id),
        { libraries },
      );
    },
    { iterations: 10, time: 0, warmupIterations: 1, warmupTime: 0 },
  );

  // An edit: the store hands out a new copy of the whole list with one answer changed.
  const base = makeLibraries(10000, 7);
  const edits = Array.from({ length: 16 }, (_, i) => {
    base[0].entries[0] = { ...base[0].entries[0], answer: `edit ${i}` };
    return normalizeLibraries(base);
  });
  let edit = 0;
  bench(
    "retrieve after an edit @10000",
    () => {
      retrieveKnowledge(
        QUERY,
        base.map((l) => l.id),
        { libraries: edits[edit++ % edits.length] },
      );
    },
    { iterations: 10, time: 0, warmupIterations: 1, warmupTime: 0 },
  );
});
