import { Logger } from "../base/log";
import { keepLocalAside, readLocal, writeLocal, removeLocal } from "../base/lib";
import { showNotice } from "../base/storedData";
import { invoke, isInShell } from "../base/native";
import { ConversationStore } from "./conversationStore";
import type { Conversation, ReviewReport } from "./types";

/** The page's one conversation list. */
export const conversationStore = new ConversationStore({
  isInShell,
  invoke: (cmd, args) => invoke(cmd, args),
  readLocal,
  writeLocal,
  removeLocal,
  keepLocalAside: (key) => keepLocalAside(key),
  notice: showNotice,
  now: () => Date.now(),
  log: new Logger("History"),
  hookLog: new Logger("useConversationHistory"),
});

export const loadConversations = (): Promise<Conversation[]> => conversationStore.loadConversations();
export const listConversations = (): Conversation[] => conversationStore.listConversations();
export const upsertConversation = (record: Conversation): void => conversationStore.upsertConversation(record);
export const storeReview = (id: string, review: ReviewReport): void => conversationStore.storeReview(id, review);
export const deleteConversation = (id: string): void => conversationStore.deleteConversation(id);
export const findConversation = (id: string): Conversation | undefined => conversationStore.findConversation(id);
