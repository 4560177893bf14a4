// Local storage access for the page's own keys (all begin with "zorv_"). Storage can be missing
// or refuse access (private modes, quota, sandboxing): a failed read counts as absent and a
// failed write is ignored, so callers never need their own try blocks.

export function readLocal(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeLocal(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Ignored: the in-memory state still changes.
  }
}

export function removeLocal(key: string): void {
  try {
    window.localStorage.removeItem(key);
  } catch {
    // Ignored, as for writes.
  }
}

const two = (n: number) => String(n).padStart(2, "0");

/**
 * Copies text that cannot be used to a key beside it ("<key>_unreadable_<YYYYMMDD-HHMMSS>"), so a
 * fresh start that writes `key` again loses nothing. The new key, or nothing when storage refused.
 */
export function keepLocalAside(key: string, now = new Date()): string | undefined {
  const text = readLocal(key);
  if (text === null) return undefined;
  const stamp = `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}`;
  const aside = `${key}_unreadable_${stamp}`;
  try {
    window.localStorage.setItem(aside, text);
    return aside;
  } catch {
    return undefined;
  }
}
