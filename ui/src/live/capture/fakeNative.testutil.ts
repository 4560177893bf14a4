// A native bridge for in-process tests: commands and listeners in one ordered log, arguments
// checked against the shell's own table, and events sent by hand.
import { vi } from "vitest";
import { fakeArgsError } from "../../../tests/fakes/commandArgs.mjs";
import type { NativeEvent } from "../../base/native";

export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(error: unknown): void;
}

export function deferred<T>(): Deferred<T> {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

type Handler = (args: Record<string, unknown>) => unknown;

export class FakeNative {
  /** "listen:<event>", "unlisten:<event>" and command names, in the order they happened. */
  readonly log: string[] = [];
  readonly calls: Array<{ cmd: string; args: Record<string, unknown> }> = [];
  private readonly handlers = new Map<string, Handler>();
  private readonly listeners = new Map<string, Set<(e: NativeEvent) => void>>();
  /** Events whose `listen` fails. */
  readonly failListen = new Set<string>();

  constructor() {
    this.handle("start_capture", () => ({ devices: ["remote: Speakers (48000Hz, 2ch)"] }));
    this.handle("stop_capture", () => null);
    this.handle("capture_device_changed", () => false);
  }

  handle(cmd: string, handler: Handler): void {
    this.handlers.set(cmd, handler);
  }

  invoke = async (cmd: string, args: Record<string, unknown> = {}): Promise<unknown> => {
    this.log.push(cmd);
    this.calls.push({ cmd, args });
    const handler = this.handlers.get(cmd);
    if (!handler) throw `Command ${cmd} not found`;
    const argsError = fakeArgsError(cmd, args); // what the shell would refuse or ignore
    if (argsError) throw argsError;
    return handler(args);
  };

  listen = async (event: string, handler: (e: NativeEvent) => void): Promise<() => void> => {
    if (this.failListen.has(event)) throw `cannot listen to ${event}`;
    this.log.push("listen:" + event);
    const set = this.listeners.get(event) ?? new Set();
    this.listeners.set(event, set);
    set.add(handler);
    return () => {
      this.log.push("unlisten:" + event);
      set.delete(handler);
    };
  };

  emit(event: string, payload: unknown): void {
    for (const handler of [...(this.listeners.get(event) ?? [])]) handler({ event, payload });
  }

  listenerCount(event: string): number {
    return this.listeners.get(event)?.size ?? 0;
  }

  callsTo(cmd: string) {
    return this.calls.filter((c) => c.cmd === cmd);
  }
}

/** Lets pending promise callbacks run without moving the fake clock. */
export const flush = () => vi.advanceTimersByTimeAsync(0);
