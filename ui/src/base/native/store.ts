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

/**
 * One store file shared by a module for the page's life: opened at the first `open()`, the same
 * handle for later calls, opened again after a failed open. `takeKeptAside()` hands the name of a
 * kept-aside damaged file to one caller only, so the user is told once.
 */
export function sharedStore(path: string, options: StoreOptions) {
  let opening: Promise<Store> | undefined;
  let keptAside: string | undefined;
  return {
    open(): Promise<Store> {
      opening ??= loadStore(path, options).then(
        (store) => {
          keptAside = store.keptAside;
          return store;
        },
        (error) => {
          opening = undefined; // a later call may try again
          throw error;
        },
      );
      return opening;
    },
    takeKeptAside(): string | undefined {
      const name = keptAside;
      keptAside = undefined;
      return name;
    },
  };
}
