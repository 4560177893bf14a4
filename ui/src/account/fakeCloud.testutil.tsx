import { act, useSyncExternalStore } from "react";
import { createRoot, type Root } from "react-dom/client";
import { vi } from "vitest";
import type { CloudAccount } from "../services/cloud";
import type { AccountDeps } from "./deps";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export const SUPPORT = "help@zorv.example";

/** An in-memory stand-in for the cloud module: an account store, a restoring flag and spies. */
export function fakeCloud() {
  let account: CloudAccount | undefined;
  const accountListeners = new Set<(account: CloudAccount | undefined) => void>();
  let restoring = false;
  const restoringListeners = new Set<() => void>();
  const subscribeRestoring = (listener: () => void) => {
    restoringListeners.add(listener);
    return () => void restoringListeners.delete(listener);
  };

  const setAccount = (next: CloudAccount | undefined) => {
    account = next;
    for (const listener of accountListeners) listener(next);
  };
  const setRestoring = (on: boolean) => {
    restoring = on;
    for (const listener of restoringListeners) listener();
  };

  const deps = {
    sendSignInCode: vi.fn<(email: string) => Promise<void>>(async () => {}),
    verifySignInCode: vi.fn<(email: string, code: string) => Promise<void>>(async () => {}),
    refreshAccount: vi.fn<() => Promise<unknown>>(async () => account),
    signOut: vi.fn<() => Promise<void>>(async () => setAccount(undefined)),
    deleteAccount: vi.fn<() => Promise<void>>(async () => setAccount(undefined)),
    retryRestoreNow: vi.fn<() => void>(),
    currentAccount: () => account,
    subscribeAccount: (listener: (account: CloudAccount | undefined) => void) => {
      accountListeners.add(listener);
      return () => void accountListeners.delete(listener);
    },
    useRestoringSession: () => useSyncExternalStore(subscribeRestoring, () => restoring),
    supportEmail: () => SUPPORT,
  } satisfies AccountDeps;

  return {
    deps,
    setAccount: (next: CloudAccount | undefined) => act(() => setAccount(next)),
    setRestoring: (on: boolean) => act(() => setRestoring(on)),
  };
}

export interface Page {
  root: Root;
  container: HTMLDivElement;
  q(testId: string): HTMLElement | null;
  byLabel(label: string): HTMLElement | null;
  all(selector: string): HTMLElement[];
  button(text: string): HTMLButtonElement | undefined;
  text(): string;
  unmount(): void;
}

export function mountPage(): Page {
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  return {
    root,
    container,
    q: (id) => document.querySelector<HTMLElement>(`[data-testid="${id}"]`),
    all: (selector) => Array.from(document.querySelectorAll<HTMLElement>(selector)),
    byLabel: (label) => document.querySelector<HTMLElement>(`[aria-label="${label}"]`),
    button: (text) =>
      Array.from(document.querySelectorAll("button")).find((b) => b.textContent?.trim() === text) as HTMLButtonElement | undefined,
    text: () => container.textContent ?? "",
    unmount: () => {
      act(() => root.unmount());
      container.remove();
    },
  };
}

/** Sets an input's value the way typing does, so React's change handler runs. */
export function typeInto(input: HTMLElement | null, value: string): void {
  if (!(input instanceof HTMLInputElement)) throw new Error("no input");
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  act(() => {
    setter.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

export function pasteInto(input: HTMLElement | null, text: string): void {
  if (!input) throw new Error("no input");
  const event = new Event("paste", { bubbles: true, cancelable: true });
  Object.defineProperty(event, "clipboardData", { value: { getData: () => text } });
  act(() => void input.dispatchEvent(event));
}

export function press(target: EventTarget, key: string): KeyboardEvent {
  const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
  act(() => void target.dispatchEvent(event));
  return event;
}

/** Lets pending promise callbacks (the fake's answers) settle inside act. */
export async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

export function deferred<T = void>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
