import type { Conversation } from "./types";

/** A stored value counts as a record only with a text id, a message list and a numeric updatedAt. */
export function isConversation(value: unknown): value is Conversation {
  if (!value || typeof value !== "object") return false;
  const v = value as Record<string, unknown>;
  return typeof v.id === "string" && Array.isArray(v.messages) && typeof v.updatedAt === "number";
}

/** Parses one stored text; nothing for unparsable or invalid ones. */
export function parseConversation(text: string): Conversation | undefined {
  try {
    const value: unknown = JSON.parse(text);
    return isConversation(value) ? value : undefined;
  } catch {
    return undefined;
  }
}

/** The valid records of a JSON list text (the browser-storage copy). */
export function parseConversationList(text: string | null): Conversation[] {
  if (!text) return [];
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? value.filter(isConversation) : [];
  } catch {
    return [];
  }
}
