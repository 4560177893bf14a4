// The page's one list of answer libraries: views subscribe to it, every change is normalised,
// published at once and saved without waiting (once the stored list has been read).
import { createSharedValue, useSharedValue } from "../base/lib";
import { Logger } from "../base/log";
import { newKnowledgeId, normalizeItem, normalizeLibraries } from "./normalize";
import { keptAsideNotice, mergeEdits, readUntilDone, retryingNotice, showNotice } from "../base/storedData";
import { readLibraries, writeLibraries, type StoredLibraries } from "./storage";
import { KNOWLEDGE_LIMITS, type KnowledgeBase, type KnowledgeItem } from "./types";

const log = new Logger("Knowledge");

interface KnowledgeState {
  libraries: KnowledgeBase[];
  loaded: boolean;
}

const state = createSharedValue<KnowledgeState>({ libraries: [], loaded: false });

export const subscribeKnowledge = state.subscribe;

export function knowledgeSnapshot(): KnowledgeBase[] {
  return state.get().libraries;
}

export function knowledgeLoaded(): boolean {
  return state.get().loaded;
}

/** The libraries and whether the first load has ended, for components. */
export function useKnowledge(): KnowledgeState {
  return useSharedValue(state);
}

let loading: Promise<void> | undefined;
// Until the stored list has been read, nothing is written: writing then would replace whatever
// the file holds with the little the page has in memory. Edits made meanwhile are laid over the
// stored list once it is read.
let storedListRead = false;
let editedBeforeRead = false;

function applyStored({ libraries, keptAside }: StoredLibraries): void {
  if (keptAside) {
    log.warn("Knowledge file kept aside", { keptAs: keptAside });
    showNotice(keptAsideNotice("knowledge", keptAside));
  }
  storedListRead = true;
  if (!editedBeforeRead) {
    state.set({ libraries, loaded: true });
    return;
  }
  // The edits started from an empty list, so each of them is a library the user added.
  commit(mergeEdits<KnowledgeBase[]>([], knowledgeSnapshot(), libraries));
  state.set({ ...state.get(), loaded: true });
}

/**
 * Loads the libraries once per page; later calls share the first load. Resolves after the first
 * read, which counts as the load even when it failed: the list then stays as it is (empty, or
 * holding the edits made meanwhile) and the read is tried again until it works. Never rejects.
 */
export function loadKnowledge(): Promise<void> {
  loading ??= new Promise<void>((firstReadDone) => {
    void readUntilDone(readLibraries, (error, attempt) => {
      log.error("Failed to load knowledge bases", error);
      if (attempt > 1) return;
      showNotice(retryingNotice("knowledge"));
      state.set({ ...state.get(), loaded: true });
      firstReadDone();
    }).then((stored) => {
      applyStored(stored);
      firstReadDone();
    });
  });
  return loading;
}

function commit(libraries: KnowledgeBase[]): void {
  const normalized = normalizeLibraries(libraries);
  state.set({ ...state.get(), libraries: normalized });
  if (!storedListRead) {
    editedBeforeRead = true;
    void loadKnowledge();
    return;
  }
  writeLibraries(normalized).catch((error) => log.error("Failed to save knowledge bases", error));
}

/** Applies `change` to one library, stamps it and commits; false when there is no such library. */
function changeLibrary(id: string, change: (library: KnowledgeBase, now: number) => KnowledgeBase): boolean {
  const libraries = knowledgeSnapshot();
  const index = libraries.findIndex((l) => l.id === id);
  if (index < 0) return false;
  const now = Date.now();
  const next = [...libraries];
  next[index] = { ...change(libraries[index], now), updatedAt: now };
  commit(next);
  return true;
}

/** Appends an empty library; undefined when the limit is reached. */
export function createLibrary(name: string): KnowledgeBase | undefined {
  const libraries = knowledgeSnapshot();
  if (libraries.length >= KNOWLEDGE_LIMITS.libraries) return undefined;
  const now = Date.now();
  const library: KnowledgeBase = {
    id: newKnowledgeId("kb", now),
    name: name.slice(0, KNOWLEDGE_LIMITS.name),
    entries: [],
    updatedAt: now,
  };
  commit([...libraries, library]);
  return library;
}

export function renameLibrary(id: string, name: string): void {
  changeLibrary(id, (library) => ({ ...library, name }));
}

export function setReferenceOnly(id: string, on: boolean): void {
  changeLibrary(id, ({ referenceOnly: _dropped, ...library }) => (on ? { ...library, referenceOnly: true } : library));
}

export function deleteLibrary(id: string): void {
  const libraries = knowledgeSnapshot();
  if (libraries.some((l) => l.id === id)) commit(libraries.filter((l) => l.id !== id));
}

/** A question's identity for imports: lower case without white space and punctuation. */
export function questionKey(question: string): string {
  return question.toLowerCase().replace(/[\s\p{P}]/gu, "");
}

/**
 * Adds entries to a library; an entry whose question matches an existing one replaces it (keeping
 * that entry's id), others go first while there is room. Returns how many were added or updated.
 */
export function addEntries(libraryId: string, entries: readonly Partial<KnowledgeItem>[]): number {
  let count = 0;
  changeLibrary(libraryId, (library, now) => {
    const list = [...library.entries];
    for (const given of entries) {
      const item = normalizeItem({ ...given, id: undefined, updatedAt: now }, now);
      if (!item) continue;
      const key = questionKey(item.question);
      const existing = key === "" ? -1 : list.findIndex((e) => questionKey(e.question) === key);
      if (existing >= 0) {
        list[existing] = { ...item, id: list[existing].id };
      } else if (list.length < KNOWLEDGE_LIMITS.entries) {
        list.unshift(item);
      } else {
        continue;
      }
      count++;
    }
    return { ...library, entries: list };
  });
  return count;
}

/** Replaces the entry with the same id by the given one. */
export function updateEntry(libraryId: string, entry: KnowledgeItem): void {
  changeLibrary(libraryId, (library, now) => ({
    ...library,
    entries: library.entries.map((e) => (e.id === entry.id ? { ...entry, updatedAt: now } : e)),
  }));
}

export function deleteEntry(libraryId: string, entryId: string): void {
  changeLibrary(libraryId, (library) => ({ ...library, entries: library.entries.filter((e) => e.id !== entryId) }));
}
