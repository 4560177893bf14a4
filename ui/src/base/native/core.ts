import { bridge, type NativeEvent } from "./bridge";

/** The message of a failed native call: always one string. */
export function nativeErrorMessage(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

/**
 * Calls a native command. Resolves with the parsed JSON result; rejects with the message
 * string (never an Error object), so callers can match the text directly.
 */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const b = bridge();
  if (!b) return Promise.reject(`Command ${cmd} not available outside the desktop shell`);
  return b.invoke(cmd, args).then(
    (value) => value as T,
    (error: unknown) => Promise.reject(nativeErrorMessage(error)),
  );
}

export type UnlistenFn = () => void;

/** Listens to a native event; the promise resolves with the function that stops listening. */
export async function listen<T = unknown>(event: string, handler: (e: NativeEvent<T>) => void): Promise<UnlistenFn> {
  const b = bridge();
  if (!b) return () => {};
  return b.listen(event, handler as (e: NativeEvent) => void);
}

/**
 * A callback native code can call many times (hotkey presses, download progress). Pass the
 * channel itself inside a command's arguments; it travels as its id.
 */
export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void = () => {};

  constructor(onmessage?: (message: T) => void) {
    if (onmessage) this.onmessage = onmessage;
    const b = bridge();
    this.id = b ? b.registerChannel((m) => this.onmessage(m as T)) : -1;
  }

  close(): void {
    bridge()?.unregisterChannel(this.id);
  }

  toJSON(): string {
    return `__CHANNEL__:${this.id}`;
  }
}
