import { textTerms, type KnowledgeItem } from "..";

const entryText = (entry: KnowledgeItem) => `${entry.question}\n${entry.answer}\n${entry.tags}`;

/**
 * The entries a search shows, in store order: a plain substring match first, else every term of
 * the search among the entry's terms, so "bug hardest" still finds "the hardest bug".
 */
export function matchingEntries(entries: readonly KnowledgeItem[], search: string): readonly KnowledgeItem[] {
  const needle = search.trim().toLowerCase();
  if (needle === "") return entries;
  const terms = [...textTerms(needle)];
  return entries.filter((entry) => {
    const text = entryText(entry);
    if (text.toLowerCase().includes(needle)) return true;
    if (terms.length === 0) return false;
    const own = textTerms(text);
    return terms.every((term) => own.has(term));
  });
}
