import { useSyncExternalStore } from "react";
import { generatePairingKey, normalizePairingKey } from "./pairingKey";

export const ENABLED_KEY = "zorv_screen_enabled";
export const PAIRING_KEY_KEY = "zorv_screen_key";

export interface ScreenLinkSnapshot {
  enabled: boolean;
  key: string;
  phones: number;
}

type KeyValueStorage = Pick<Storage, "getItem" | "setItem">;

function browserStorage(): KeyValueStorage | undefined {
  try {
    return globalThis.localStorage;
  } catch {
    return undefined;
  }
}

/** On/off flag, pairing key and phone count; storage failures only cost persistence. */
export class ScreenLinkStore {
  private snapshot: ScreenLinkSnapshot;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly storage: KeyValueStorage | undefined = browserStorage(),
    private readonly newKey: () => string = () => generatePairingKey(),
  ) {
    this.snapshot = {
      enabled: this.read(ENABLED_KEY) === "1",
      key: normalizePairingKey(this.read(PAIRING_KEY_KEY) ?? "") ?? "",
      phones: 0,
    };
  }

  get = (): ScreenLinkSnapshot => this.snapshot;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  setEnabled(enabled: boolean): void {
    this.write(ENABLED_KEY, enabled ? "1" : "0");
    if (enabled && !this.snapshot.key) {
      const key = this.newKey();
      this.write(PAIRING_KEY_KEY, key);
      this.update({ enabled, key });
    } else {
      this.update(enabled ? { enabled } : { enabled, phones: 0 });
    }
  }

  repair(): void {
    const key = this.newKey();
    this.write(PAIRING_KEY_KEY, key);
    this.update({ key, phones: 0 });
  }

  setPhones(phones: number): void {
    if (phones !== this.snapshot.phones) this.update({ phones });
  }

  private update(change: Partial<ScreenLinkSnapshot>): void {
    this.snapshot = { ...this.snapshot, ...change };
    for (const listener of [...this.listeners]) listener();
  }

  private read(name: string): string | null {
    try {
      return this.storage?.getItem(name) ?? null;
    } catch {
      return null;
    }
  }

  private write(name: string, value: string): void {
    try {
      this.storage?.setItem(name, value);
    } catch {
      // Kept in memory for this page's life.
    }
  }
}

export const screenLinkStore = new ScreenLinkStore();

export function useScreenLinkStore(store: ScreenLinkStore = screenLinkStore): ScreenLinkSnapshot {
  return useSyncExternalStore(store.subscribe, store.get, store.get);
}
