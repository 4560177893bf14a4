// Where the libraries live: the "knowledge.json" store file inside the desktop shell, local
// storage in a plain browser.
import { isInShell, sharedStore } from "../base/native";
import { keepLocalAside, readLocal, writeLocal } from "../base/lib";
import { normalizeLibraries } from "./normalize";
import type { KnowledgeBase } from "./types";

export const KNOWLEDGE_FILE = "knowledge.json";
export const KNOWLEDGE_KEY = "bases";
export const LOCAL_KNOWLEDGE_KEY = "zorv_ai_knowledge";
/** The store plugin writes the file this long after the last change, coalescing bursts. */
export const KNOWLEDGE_AUTOSAVE_MS = 200;

const knowledgeStore = sharedStore(KNOWLEDGE_FILE, { defaults: {}, autoSave: KNOWLEDGE_AUTOSAVE_MS });

export interface StoredLibraries {
  libraries: KnowledgeBase[];
  /** Where a damaged copy was kept aside before starting empty (reported by one read only). */
  keptAside?: string;
}

/** The stored libraries, normalised; rejects when the store cannot be read (try again later). */
export async function readLibraries(): Promise<StoredLibraries> {
  if (!isInShell()) {
    const text = readLocal(LOCAL_KNOWLEDGE_KEY);
    if (text === null) return { libraries: [] };
    try {
      return { libraries: normalizeLibraries(JSON.parse(text)) };
    } catch {
      const keptAside = keepLocalAside(LOCAL_KNOWLEDGE_KEY);
      if (!keptAside) throw new Error("the unreadable libraries could not be kept aside");
      return { libraries: [], keptAside };
    }
  }
  const libraries = normalizeLibraries(await (await knowledgeStore.open()).get(KNOWLEDGE_KEY));
  return { libraries, keptAside: knowledgeStore.takeKeptAside() };
}

/** Stores the libraries; rejects when the shell refuses (local storage failures are ignored). */
export async function writeLibraries(libraries: KnowledgeBase[]): Promise<void> {
  if (!isInShell()) {
    writeLocal(LOCAL_KNOWLEDGE_KEY, JSON.stringify(libraries));
    return;
  }
  await (await knowledgeStore.open()).set(KNOWLEDGE_KEY, libraries);
}
