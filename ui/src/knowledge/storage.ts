// Where the libraries live: the "knowledge.json" store file inside the desktop shell, local
// storage in a plain browser.
import { isInShell, loadStore, type Store } from "../native";
import { readLocal, writeLocal } from "../lib";
import { normalizeLibraries } from "./normalize";
import type { KnowledgeBase } from "./types";

export const KNOWLEDGE_FILE = "knowledge.json";
export const KNOWLEDGE_KEY = "bases";
export const LOCAL_KNOWLEDGE_KEY = "zorv_ai_knowledge";
/** The store plugin writes the file this long after the last change, coalescing bursts. */
export const KNOWLEDGE_AUTOSAVE_MS = 200;

let opening: Promise<Store> | undefined;

function openStore(): Promise<Store> {
  opening ??= loadStore(KNOWLEDGE_FILE, { defaults: {}, autoSave: KNOWLEDGE_AUTOSAVE_MS }).catch((error) => {
    opening = undefined; // a later call may try again
    throw error;
  });
  return opening;
}

/** The stored libraries, normalised; rejects when the store cannot be read. */
export async function readLibraries(): Promise<KnowledgeBase[]> {
  if (!isInShell()) {
    const text = readLocal(LOCAL_KNOWLEDGE_KEY);
    return text === null ? [] : normalizeLibraries(JSON.parse(text));
  }
  const store = await openStore();
  return normalizeLibraries(await store.get(KNOWLEDGE_KEY));
}

/** Stores the libraries; rejects when the shell refuses (local storage failures are ignored). */
export async function writeLibraries(libraries: KnowledgeBase[]): Promise<void> {
  if (!isInShell()) {
    writeLocal(LOCAL_KNOWLEDGE_KEY, JSON.stringify(libraries));
    return;
  }
  const store = await openStore();
  await store.set(KNOWLEDGE_KEY, libraries);
}
