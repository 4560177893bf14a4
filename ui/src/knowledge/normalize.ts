import { KNOWLEDGE_LIMITS, type KnowledgeBase, type KnowledgeItem, type KnowledgeSource } from "./types";

type Loose = Record<string, unknown>;

const asObject = (value: unknown): Loose => (typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Loose) : {});

const SOURCES: readonly KnowledgeSource[] = ["manual", "import", "review", "transcript"];

function randomBase36(length: number): string {
  let out = "";
  while (out.length < length) out += Math.floor(Math.random() * 36).toString(36);
  return out;
}

/** "k-…" for entries, "kb-…" for libraries: the time in base 36 and 5 random characters. */
export function newKnowledgeId(prefix: "k" | "kb", now = Date.now()): string {
  return `${prefix}-${now.toString(36)}-${randomBase36(5)}`;
}

const cutTrim = (value: unknown, max: number): string => (typeof value === "string" ? value.slice(0, max).trim() : "");

/** One entry by the storage rules; undefined when both question and answer are empty. */
export function normalizeItem(value: unknown, now = Date.now()): KnowledgeItem | undefined {
  const o = asObject(value);
  const question = cutTrim(o.question, KNOWLEDGE_LIMITS.question);
  const answer = cutTrim(o.answer, KNOWLEDGE_LIMITS.answer);
  if (question === "" && answer === "") return undefined;
  return {
    id: typeof o.id === "string" && o.id !== "" ? o.id : newKnowledgeId("k", now),
    question,
    answer,
    tags: cutTrim(o.tags, KNOWLEDGE_LIMITS.tags),
    source: SOURCES.includes(o.source as KnowledgeSource) ? (o.source as KnowledgeSource) : "manual",
    updatedAt: typeof o.updatedAt === "number" ? o.updatedAt : now,
  };
}

/** A library's entries: normalised, repeated ids skipped (first wins), at most 300. */
export function normalizeEntries(value: unknown, now = Date.now()): KnowledgeItem[] {
  const entries: KnowledgeItem[] = [];
  const seen = new Set<string>();
  for (const raw of Array.isArray(value) ? value : []) {
    const item = normalizeItem(raw, now);
    if (!item || seen.has(item.id)) continue;
    seen.add(item.id);
    entries.push(item);
    if (entries.length === KNOWLEDGE_LIMITS.entries) break;
  }
  return entries;
}

/** Any stored value to the list of libraries; applied on every load and change. */
export function normalizeLibraries(value: unknown, now = Date.now()): KnowledgeBase[] {
  const libraries: KnowledgeBase[] = [];
  const seen = new Set<string>();
  for (const raw of Array.isArray(value) ? value : []) {
    const o = asObject(raw);
    if (typeof o.id !== "string" || o.id === "" || seen.has(o.id)) continue;
    seen.add(o.id);
    const library: KnowledgeBase = {
      id: o.id,
      name: typeof o.name === "string" ? o.name.slice(0, KNOWLEDGE_LIMITS.name) : "",
      entries: normalizeEntries(o.entries, now),
      updatedAt: typeof o.updatedAt === "number" ? o.updatedAt : now,
    };
    if (o.referenceOnly === true) library.referenceOnly = true;
    libraries.push(library);
    if (libraries.length === KNOWLEDGE_LIMITS.libraries) break;
  }
  return libraries;
}
