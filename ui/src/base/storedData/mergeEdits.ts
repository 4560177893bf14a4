type Plain = Record<string, unknown>;
type WithId = { id: string };

const isPlain = (v: unknown): v is Plain => typeof v === "object" && v !== null && !Array.isArray(v);
const isIdList = (v: unknown): v is WithId[] => Array.isArray(v) && v.every((item) => isPlain(item) && typeof item.id === "string");

function same(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((item, i) => same(item, b[i]));
  if (isPlain(a) && isPlain(b)) {
    const keys = Object.keys(a);
    return keys.length === Object.keys(b).length && keys.every((key) => key in b && same(a[key], b[key]));
  }
  return false;
}

/**
 * The user's edits, made while the stored value could not be read, laid over that value once it
 * could: whatever differs between `base` (what the edits started from) and `edited` replaces the
 * same part of `stored`, and everything the user did not touch stays as stored. Lists of objects
 * with an `id` are merged item by item: items the user added are appended, items they removed go.
 */
export function mergeEdits<T>(base: T, edited: T, stored: T): T {
  return merge(base, edited, stored) as T;
}

function merge(base: unknown, edited: unknown, stored: unknown): unknown {
  if (same(base, edited)) return stored;
  if (isIdList(base) && isIdList(edited) && isIdList(stored)) {
    const before = new Map(base.map((item) => [item.id, item]));
    const after = new Map(edited.map((item) => [item.id, item]));
    const kept = stored
      .filter((item) => !(before.has(item.id) && !after.has(item.id)))
      .map((item) => (after.has(item.id) ? merge(before.get(item.id), after.get(item.id), item) : item));
    const storedIds = new Set(stored.map((item) => item.id));
    return [...kept, ...edited.filter((item) => !before.has(item.id) && !storedIds.has(item.id))];
  }
  if (isPlain(base) && isPlain(edited) && isPlain(stored)) {
    const result: Plain = { ...stored };
    for (const key of new Set([...Object.keys(base), ...Object.keys(edited)])) {
      if (!(key in edited)) delete result[key];
      else result[key] = merge(base[key], edited[key], stored[key]);
    }
    return result;
  }
  return edited;
}
