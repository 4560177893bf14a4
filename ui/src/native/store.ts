import { invoke } from "./core";

/**
 * A JSON key-value file in the application's data folder ("settings.json", "knowledge.json").
 * Changes are saved by the shell after `autoSave` milliseconds without further changes (and when
 * the program quits); `save()` writes at once.
 */
export interface Store {
  readonly path: string;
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

export async function loadStore(path: string, options: StoreOptions = {}): Promise<Store> {
  const rid = await invoke<number>("plugin:store|load", {
    path,
    defaults: options.defaults ?? {},
    autoSave: options.autoSave ?? 100,
  });
  return {
    path,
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
