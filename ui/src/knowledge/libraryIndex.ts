// Each library's search terms, read once per entry: when the libraries load or change, not on
// every question. A library the store has replaced is checked text by text against its index,
// so only entries whose texts changed are read again.
import { knowledgeSnapshot, subscribeKnowledge } from "./store";
import { textTerms } from "./terms";
import type { KnowledgeBase, KnowledgeItem } from "./types";

/** Where an entry holds a term: its question, its question or tags, its answer. */
export const IN_OWN = 1;
export const IN_HEAD = 2;
export const IN_BODY = 4;

interface EntryTerms {
  question: string;
  tags: string;
  answer: string;
  own: Set<string>;
  head: Set<string>;
  body: Set<string>;
}

export interface LibraryIndex {
  /** The entry list this index was built for. */
  source: readonly KnowledgeItem[];
  entries: readonly EntryTerms[];
  /** Term to the entries that hold it: position × 8 + IN_* places, in stored order. */
  postings: ReadonlyMap<string, readonly number[]>;
  /** How many terms each entry's question has. */
  ownSizes: readonly number[];
}

// Tag separators count as spaces; the space also keeps question and tags apart.
const headText = (entry: KnowledgeItem) => entry.question + " " + entry.tags.replace(/[,，、;；]/g, " ");

const readEntry = (entry: KnowledgeItem): EntryTerms => ({
  question: entry.question,
  tags: entry.tags,
  answer: entry.answer,
  own: textTerms(entry.question),
  head: textTerms(headText(entry)),
  body: textTerms(entry.answer),
});

const sameTexts = (read: EntryTerms, entry: KnowledgeItem) =>
  read.question === entry.question && read.tags === entry.tags && read.answer === entry.answer;

function isCurrent(index: LibraryIndex, entries: readonly KnowledgeItem[]): boolean {
  if (index.entries.length !== entries.length) return false;
  for (let i = 0; i < entries.length; i++) if (!sameTexts(index.entries[i], entries[i])) return false;
  return true;
}

function buildIndex(entries: readonly KnowledgeItem[], previous: LibraryIndex | undefined): LibraryIndex {
  // Entries that kept their texts keep their terms, wherever they moved to.
  const reusable = new Map<string, EntryTerms[]>();
  for (const read of previous?.entries ?? []) {
    const key = read.question + "\u0000" + read.tags;
    const same = reusable.get(key);
    if (same) same.push(read);
    else reusable.set(key, [read]);
  }
  const reuse = (entry: KnowledgeItem) => {
    const same = reusable.get(entry.question + "\u0000" + entry.tags);
    const at = same?.findIndex((read) => read.answer === entry.answer) ?? -1;
    return at >= 0 ? same!.splice(at, 1)[0] : undefined;
  };
  const read = entries.map((entry) => reuse(entry) ?? readEntry(entry));
  const postings = new Map<string, number[]>();
  const add = (term: string, posting: number) => {
    const list = postings.get(term);
    if (list) list.push(posting);
    else postings.set(term, [posting]);
  };
  read.forEach(({ own, head, body }, position) => {
    for (const term of head) add(term, position * 8 + IN_HEAD + (own.has(term) ? IN_OWN : 0) + (body.has(term) ? IN_BODY : 0));
    for (const term of body) if (!head.has(term)) add(term, position * 8 + IN_BODY);
  });
  return { source: entries, entries: read, postings, ownSizes: read.map((r) => r.own.size) };
}

const indexes = new Map<string, LibraryIndex>();

/**
 * The term index of a library, built or brought up to date when its entries changed. Entries
 * are never changed in place (the store replaces them), so the same list needs no check.
 */
export function libraryIndex(library: KnowledgeBase): LibraryIndex {
  const cached = indexes.get(library.id);
  if (cached?.source === library.entries) return cached;
  const index = cached && isCurrent(cached, library.entries) ? { ...cached, source: library.entries } : buildIndex(library.entries, cached);
  indexes.set(library.id, index);
  return index;
}

// After each load or change, index the libraries one per task, so a large set does not hold up
// the page at once, and forget the indexes of libraries that are gone.
let warming: ReturnType<typeof setTimeout> | undefined;
subscribeKnowledge(() => {
  clearTimeout(warming);
  const libraries = knowledgeSnapshot();
  const present = new Set(libraries.map((l) => l.id));
  for (const id of indexes.keys()) if (!present.has(id)) indexes.delete(id);
  let next = 0;
  const step = () => {
    if (next >= libraries.length) return;
    libraryIndex(libraries[next++]);
    warming = setTimeout(step, 0);
  };
  warming = setTimeout(step, 0);
});
