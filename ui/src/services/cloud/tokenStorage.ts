import { invoke, isInShell } from "../../base/native";
import { Logger } from "../../base/log";

const log = new Logger("SessionRestore");

const SECRET_NAME = "zorv_session";

// Outside the desktop shell there is no credential store. The token is a secret, so it stays
// in memory for the page's life rather than in local storage, where anything could read it.
let inMemoryToken: string | null = null;

let writes: Promise<void> = Promise.resolve();

/** The saved refresh token, or nothing (a failed read counts as nothing). */
export async function loadSessionToken(): Promise<string | null> {
  try {
    if (isInShell()) return (await invoke<string | null>("get_secret", { name: SECRET_NAME })) || null;
    return inMemoryToken;
  } catch (error) {
    log.error("Failed to load session", { error: String(error) });
    return null;
  }
}

/**
 * Saves the refresh token; an empty token deletes it. Writes run one after another in the
 * order requested, so an older token can never overwrite a newer one.
 */
export function saveSessionToken(token: string): Promise<void> {
  writes = writes.then(async () => {
    try {
      if (isInShell()) {
        await invoke("set_secret", { name: SECRET_NAME, value: token });
      } else {
        inMemoryToken = token || null;
      }
    } catch (error) {
      log.error("Failed to save session", { error: String(error) });
    }
  });
  return writes;
}
