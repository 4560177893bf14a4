import { invoke } from "./core";

/**
 * A JSON key-value file in the application's data folder ("settings.json", "knowledge.json").
 * Changes are saved by the shell after `autoSave` milliseconds without further changes (and when
 * the program quits); `save()` writes at once.
 */
export interface Store {
  readonly path: string;
  /**
   * Set when the file held no JSON object: the shell kept it aside under this name (in the same
   * folder) and the store started empty.
   */
  readonly keptAside?: string;
  get<T>(key: string): Promise<T | undefined>;
  set(key: string, value: unknown): Promise<void>;
  has(key: string): Promise<boolean>;
  delete(key: string): Promise<boolean>;
  clear(): Promise<void>;
  save(): Promise<void>;
}

export interface StoreOptions {
  /** Values used for keys the file does not hold. */
  defaults?: Record<string, unknown>;
  /** Debounce of automatic saves in milliseconds; false turns automatic saving off. */
  autoSave?: number | boolean;
}

// How the shell answers a load whose file it had to move out of the way.
const KEPT_ASIDE = /; kept aside as (\S+)$/;

/** Opens a store file; rejects with the shell's message when the file cannot be read. */
export async function loadStore(path: string, options: StoreOptions = {}): Promise<Store> {
  const args = { path, defaults: options.defaults ?? {}, autoSave: options.autoSave ?? 100 };
  let rid: number;
  let keptAside: string | undefined;
  try {
    rid = await invoke<number>("plugin:store|load", args);
  } catch (error) {
    keptAside = typeof error === "string" ? KEPT_ASIDE.exec(error)?.[1] : undefined;
    if (!keptAside) throw error;
    rid = await invoke<number>("plugin:store|load", args); // the file is out of the way: an empty store
  }
  return {
    path,
    keptAside,
    async get<T>(key: string) {
      const [value, exists] = await invoke<[unknown, boolean]>("plugin:store|get", { rid, key });
      return exists ? (value as T) : undefined;
    },
    set: (key, value) => invoke("plugin:store|set", { rid, key, value }),
    has: (key) => invoke<boolean>("plugin:store|has", { rid, key }),
    delete: (key) => invoke<boolean>("plugin:store|delete", { rid, key }),
    clear: () => invoke("plugin:store|clear", { rid }),
    save: () => invoke("plugin:store|save", { rid }),
  };
}
