// The global the desktop shell injects before the page's scripts run. Everything native the
// page does goes through it; outside the shell it is absent and the page falls back to the
// browser's own facilities (local storage, in-memory secrets).

export interface NativeEvent<T = unknown> {
  event: string;
  payload: T;
}

export interface ZorvBridge {
  /** Calls a command; resolves with its JSON result, rejects with one message string. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Registers a handler for a native event; resolves with the function that removes it. */
  listen(event: string, handler: (e: NativeEvent) => void): Promise<() => void>;
  /** Registers a callback native code may call many times; its id travels inside command args. */
  registerChannel(callback: (message: unknown) => void): number;
  unregisterChannel(id: number): void;
  /** Deployment settings of this build (backend, provider roots, updater). */
  settings: Record<string, unknown>;
}

declare global {
  interface Window {
    __ZORV__?: ZorvBridge;
  }
}

export function bridge(): ZorvBridge | undefined {
  return typeof window === "undefined" ? undefined : window.__ZORV__;
}

/** True inside the desktop shell (the bridge global is present). */
export function isInShell(): boolean {
  return bridge() !== undefined;
}
