import { bilingual_text } from "../base/i18n";
import { validateApiKey } from "../services/settings";
import {
  KeyProviderTable,
  chatProvider,
  pickSttProvider,
  type KeyProvider,
  type KeyProviderId,
  type SttProviderId,
} from "../services/providers";

/** The key rows that can hold a key; the cloud row is the sign-in, never a typed key. */
export const keyRows = (): readonly KeyProvider[] => KeyProviderTable.filter((row) => !row.managed);

/** "Groq（语音转写、问题判断）" → "Groq". */
export function shortLabel(label: string): string {
  const cut = label.search(/[（(]/);
  return (cut < 0 ? label : label.slice(0, cut)).trim();
}

export interface KeyState {
  configured: Partial<Record<KeyProviderId, boolean>>;
  typed: Partial<Record<KeyProviderId, string>>;
  deleted: ReadonlySet<KeyProviderId>;
}

/** A typed key counts before it is saved; a row marked for deletion counts as absent. */
export function hasKey(id: string, keys: KeyState): boolean {
  const row = id as KeyProviderId;
  if (row === "zorv") return keys.configured.zorv === true;
  if (keys.deleted.has(row)) return false;
  return keys.configured[row] === true || (keys.typed[row] ?? "").trim() !== "";
}

export function effectiveStt(chosen: SttProviderId, keys: KeyState): SttProviderId | undefined {
  return pickSttProvider(chosen, (name) => hasKey(name, keys));
}

/** Key ids of the chosen answer and transcription services, cloud excluded, no duplicates. */
export function keysInUse(provider: string, stt: SttProviderId): KeyProviderId[] {
  const ids: KeyProviderId[] = [];
  for (const id of [chatProvider(provider)?.secret, stt]) {
    if (id && id !== "zorv" && !ids.includes(id)) ids.push(id);
  }
  return ids;
}

export type SecretChanges = Record<string, string>;

/**
 * Typed keys and deletions to store, or the first invalid key's message. Nothing is returned for
 * a partly valid set, so a bad key never lets the others through half-saved.
 */
export function secretChanges(keys: KeyState): { secrets: SecretChanges } | { error: string } {
  const secrets: SecretChanges = {};
  for (const row of keyRows()) {
    const typed = (keys.typed[row.id] ?? "").trim();
    if (typed !== "") {
      const check = validateApiKey(typed);
      if (!check.valid) {
        return { error: bilingual_text(row.label.zh, row.label.en) + bilingual_text("：", ": ") + check.message };
      }
      secrets[row.id] = typed;
    } else if (keys.deleted.has(row.id)) {
      secrets[row.id] = "";
    }
  }
  return { secrets };
}
