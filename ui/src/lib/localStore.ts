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
