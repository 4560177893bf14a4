import { invoke, isInShell } from "../../base/native";
import { Logger } from "../../base/log";
import { getAccessToken, isSignedIn } from "../cloud/account";
import { KeyProviderTable, type KeyProviderId } from "../providers/tables";

const log = new Logger("Secrets");

/** The credential-store names of provider keys ("zorv" is the cloud session, never stored here). */
export const PROVIDER_KEY_NAMES = ["deepseek", "siliconflow", "gemini", "groq", "openai"] as const;
export type ProviderKeyName = (typeof PROVIDER_KEY_NAMES)[number];

const isProviderKeyName = (name: string): name is ProviderKeyName => (PROVIDER_KEY_NAMES as readonly string[]).includes(name);

// Present, non-empty values only. Outside the shell this is the only place keys live.
const cache = new Map<ProviderKeyName, string>();

/** Reads every provider key from the credential store at once (inside the shell only). */
export async function loadSecrets(): Promise<void> {
  if (!isInShell()) return;
  await Promise.all(
    PROVIDER_KEY_NAMES.map(async (name) => {
      try {
        const value = await invoke<string | null>("get_secret", { name });
        if (typeof value === "string" && value !== "") cache.set(name, value);
        else cache.delete(name);
      } catch (error) {
        log.error("Failed to read secret " + name, { error: String(error) });
      }
    }),
  );
}

/** The key for a provider; for "zorv" the cloud access token. Empty when there is none. */
export function readSecret(name: string): string {
  if (name === "zorv") return getAccessToken();
  return isProviderKeyName(name) ? (cache.get(name) ?? "") : "";
}

export function hasSecret(name: string): boolean {
  if (name === "zorv") return isSignedIn();
  return isProviderKeyName(name) && cache.has(name);
}

export function secretPresence(): Record<KeyProviderId, boolean> {
  return Object.fromEntries(KeyProviderTable.map((p) => [p.id, hasSecret(p.id)])) as Record<KeyProviderId, boolean>;
}

/** Stores a key (trimmed; empty deletes it). The cache changes only after the store accepted it. */
export async function saveSecret(name: string, value: string): Promise<void> {
  if (name === "zorv" || !isProviderKeyName(name)) return;
  const trimmed = value.trim();
  if (isInShell()) await invoke("set_secret", { name, value: trimmed });
  if (trimmed) cache.set(name, trimmed);
  else cache.delete(name);
}
