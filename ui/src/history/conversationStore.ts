// The page's one list of conversation records. Inside the desktop shell each record is a file
// of the native record store; in a plain browser the whole list lives in local storage. The
// list in memory is authoritative for the session: saves and deletions are not awaited and
// their failures are only logged. A listing that fails is tried again, never taken for "no
// records": local copies move into the store only once they can be compared with what it holds.
import { ListenerSet } from "../base/lib";
import { keptAsideNotice, readUntilDone, retryingNotice } from "../base/storedData";
import { conversationTitle } from "./labels";
import { parseConversation, parseConversationList, isConversation } from "./validity";
import type { ChatMessage, Conversation, LiveData, ReviewReport } from "./types";
import type { ScenarioId } from "./scenario";

export const CONVERSATIONS_KEY = "zorv_ai_conversations";
export const RECORDS_KEPT = 200;

interface LogLike {
  debug(message: string, data?: unknown): void;
  info(message: string, data?: unknown): void;
  warn(message: string, data?: unknown): void;
  error(message: string, errorOrData?: unknown, data?: unknown): void;
}

export interface HistoryBackend {
  isInShell(): boolean;
  /** A native command; rejects with one message string. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  readLocal(key: string): string | null;
  writeLocal(key: string, value: string): void;
  removeLocal(key: string): void;
  /** Copies a local storage text aside under a new key; the key, or nothing when storage refused. */
  keepLocalAside(key: string): string | undefined;
  /** Tells the user something about their stored history (the root's toast). */
  notice(text: string): void;
  now(): number;
  /** Logger of the store ("History"). */
  log: LogLike;
  /** Logger of the hook's operations ("useConversationHistory"). */
  hookLog: LogLike;
}

export interface HistoryState {
  conversations: Conversation[];
  historyLoaded: boolean;
  currentConversationId: string | null;
}

export class ConversationStore {
  private state: HistoryState = { conversations: [], historyLoaded: false, currentConversationId: null };
  private readonly listeners = new ListenerSet();
  private loading: Promise<Conversation[]> | null = null;

  constructor(private readonly backend: HistoryBackend) {}

  subscribe = (listener: () => void) => this.listeners.subscribe(listener);
  getState = (): HistoryState => this.state;

  /** Loads once; later calls share the first load. Logs the count for the hook. */
  ensureLoaded(): Promise<Conversation[]> {
    this.loading ??= this.loadConversations((list) => this.backend.hookLog.info("Loaded " + list.length + " conversations"));
    return this.loading;
  }

  /**
   * Reads the stored records and merges them with those saved meanwhile. Resolves after the
   * first listing even when it failed: the records then stay as they are, nothing is migrated,
   * and the listing is tried again until it works (`onLoaded` hears the list once it did).
   */
  loadConversations(onLoaded?: (list: Conversation[]) => void): Promise<Conversation[]> {
    if (!this.backend.isInShell()) {
      const list = this.finishLoad(this.readLocalList());
      onLoaded?.(list);
      return Promise.resolve(list);
    }
    return new Promise((firstListing) => {
      void readUntilDone(
        () => this.backend.invoke("session_list"),
        (error, attempt) => {
          this.backend.log.error("Failed to load sessions", { error });
          if (attempt > 1) return;
          this.backend.notice(retryingNotice("history"));
          firstListing(this.state.conversations);
        },
      ).then(async (texts) => {
        const list = this.finishLoad(await this.withLocalCopies(texts));
        onLoaded?.(list);
        firstListing(list);
      });
    });
  }

  listConversations(): Conversation[] {
    if (!this.state.historyLoaded && this.state.conversations.length === 0) return this.localRecords();
    return this.state.conversations;
  }

  findConversation(id: string): Conversation | undefined {
    return this.state.conversations.find((r) => r.id === id);
  }

  upsertConversation(record: Conversation): void {
    const list = [...this.state.conversations];
    const index = list.findIndex((r) => r.id === record.id);
    let removed: Conversation[] = [];
    if (index >= 0) {
      list[index] = record;
    } else {
      list.unshift(record);
      removed = list.splice(RECORDS_KEPT);
    }
    this.publish(list);
    if (!this.backend.isInShell()) return;
    for (const old of removed) this.deleteStored(old.id);
    this.backend
      .invoke("session_save", { id: record.id, json: JSON.stringify(record) })
      .catch((error: unknown) => this.backend.log.error("Failed to save session", { id: record.id, error }));
  }

  storeReview(id: string, review: ReviewReport): void {
    const record = this.findConversation(id);
    if (record) this.upsertConversation({ ...record, review });
  }

  deleteConversation(id: string): void {
    this.publish(this.state.conversations.filter((r) => r.id !== id));
    if (this.backend.isInShell()) this.deleteStored(id);
  }

  // --- the hook's operations -------------------------------------------------------------

  /** Builds and saves the record being continued; its id, or nothing when there was nothing to save. */
  saveCurrentConversation(messages: ChatMessage[], mode: ScenarioId, live?: LiveData | null, asChat = false): string | undefined {
    if (messages.length === 0 && !live?.transcript.length && !live?.questionLog.length) return undefined;
    const currentId = this.state.currentConversationId;
    const existing = currentId ? this.findConversation(currentId) : undefined;
    const transcript = live ? live.transcript : (existing?.transcript ?? []);
    const questionLog = live ? live.questionLog : (existing?.questionLog ?? []);
    const now = this.backend.now();

    const record: Conversation = {
      id: currentId ?? "conv-" + now,
      title: conversationTitle(messages, questionLog),
      mode,
      messages,
      createdAt: existing?.createdAt ?? now,
      updatedAt: now,
    };
    if (existing?.review) record.review = existing.review;
    if (existing?.kind === "mock") record.kind = "mock";
    else if (asChat && transcript.length === 0 && questionLog.length === 0) record.kind = "chat";
    if (transcript.length > 0) record.transcript = transcript;
    if (questionLog.length > 0) record.questionLog = questionLog;

    this.setState({ currentConversationId: record.id });
    this.upsertConversation(record);
    this.backend.hookLog.debug("Conversation saved", { id: record.id });
    return record.id;
  }

  attachReview(id: string, review: ReviewReport): void {
    this.storeReview(id, review);
  }

  addConversation(record: Conversation): void {
    this.upsertConversation(record);
  }

  loadConversation(id: string): Conversation | undefined {
    const record = this.findConversation(id);
    if (!record) {
      this.backend.hookLog.warn("Conversation not found", { id });
      return undefined;
    }
    this.setState({ currentConversationId: id });
    this.backend.hookLog.info("Conversation loaded", { id });
    return record;
  }

  removeConversation(id: string): void {
    this.deleteConversation(id);
    if (this.state.currentConversationId === id) this.setState({ currentConversationId: null });
    this.backend.hookLog.info("Conversation deleted", { id });
  }

  startNewConversation(): void {
    this.setState({ currentConversationId: null });
    this.backend.hookLog.info("New conversation started");
  }

  // --- internals -------------------------------------------------------------------------

  /** The stored texts as records, with the local storage copies moved into the store. */
  private async withLocalCopies(texts: unknown): Promise<Conversation[]> {
    const { backend } = this;
    const stored: Conversation[] = [];
    const unreadable: string[] = [];
    for (const text of Array.isArray(texts) ? texts : []) {
      const record = typeof text === "string" ? parseConversation(text) : undefined;
      if (record) stored.push(record);
      else if (typeof text === "string") unreadable.push(text);
    }

    const raw = this.rawLocalList();
    if (raw.length === 0) return stored;
    const storedIds = new Set(stored.map((r) => r.id));
    const local = raw.filter(isConversation).filter((r) => !storedIds.has(r.id));
    // A stored text that names the id but cannot be read may be a newer version: the local copy
    // must not replace it, so it stays under the local key for now.
    const doubtful = local.filter((r) => unreadable.some((text) => text.includes(JSON.stringify(r.id))));
    const moving = local.filter((r) => !doubtful.includes(r));
    const results = await Promise.allSettled(moving.map((r) => backend.invoke("session_save", { id: r.id, json: JSON.stringify(r) })));
    if (doubtful.length > 0) {
      backend.log.warn("Keeping local copies of unreadable stored sessions", { ids: doubtful.map((r) => r.id) });
    } else if (results.every((r) => r.status === "fulfilled")) {
      backend.removeLocal(CONVERSATIONS_KEY);
      backend.log.info("Migrated " + moving.length + " conversations from localStorage");
    } else {
      // The key stays, so the next start tries again.
      backend.log.error("Failed to migrate conversations; keeping localStorage copy");
    }
    return [...stored, ...moving];
  }

  /** Merges the stored records with those saved before loading finished, and publishes the list. */
  private finishLoad(stored: Conversation[]): Conversation[] {
    const byId = new Map<string, Conversation>();
    for (const record of stored) if (!byId.has(record.id)) byId.set(record.id, record);
    // Saves made before loading finished are newer than what the store had.
    for (const record of this.state.conversations) {
      const old = byId.get(record.id);
      if (!old || old.updatedAt < record.updatedAt) byId.set(record.id, record);
    }
    const list = [...byId.values()].sort((a, b) => b.updatedAt - a.updatedAt);
    const savedMeanwhile = this.state.conversations.length > 0;
    this.setState({ conversations: list, historyLoaded: true });
    if (!this.backend.isInShell() && savedMeanwhile) this.writeLocalList(list);
    return list;
  }

  /** Outside the shell: the local storage list; a text that cannot be read is kept aside first. */
  private readLocalList(): Conversation[] {
    const text = this.backend.readLocal(CONVERSATIONS_KEY);
    if (text !== null && this.rawLocalListOf(text) === undefined) {
      const aside = this.backend.keepLocalAside(CONVERSATIONS_KEY);
      if (aside) {
        this.backend.log.warn("Conversations kept aside", { keptAs: aside });
        this.backend.notice(keptAsideNotice("history", aside));
      }
      return [];
    }
    return this.localRecords();
  }

  private rawLocalList(): unknown[] {
    const text = this.backend.readLocal(CONVERSATIONS_KEY);
    return text ? (this.rawLocalListOf(text) ?? []) : [];
  }

  /** The list a local storage text holds, or nothing when it holds none. */
  private rawLocalListOf(text: string): unknown[] | undefined {
    try {
      const value: unknown = JSON.parse(text);
      return Array.isArray(value) ? value : undefined;
    } catch {
      return undefined;
    }
  }

  private localRecords(): Conversation[] {
    return parseConversationList(this.backend.readLocal(CONVERSATIONS_KEY));
  }

  private deleteStored(id: string): void {
    this.backend
      .invoke("session_delete", { id })
      .catch((error: unknown) => this.backend.log.error("Failed to delete session", { id, error }));
  }

  private publish(list: Conversation[]): void {
    // Outside the shell local storage is the only copy; keep it in step with every change, once
    // it has been read (before that the list in memory lacks what it holds).
    if (!this.backend.isInShell() && this.state.historyLoaded) this.writeLocalList(list);
    this.setState({ conversations: list });
  }

  private writeLocalList(list: Conversation[]): void {
    this.backend.writeLocal(CONVERSATIONS_KEY, JSON.stringify(list));
  }

  private setState(changes: Partial<HistoryState>): void {
    this.state = { ...this.state, ...changes };
    this.listeners.notify();
  }
}
