import { useSyncExternalStore } from "react";

export type Listener = () => void;

/** A set of change listeners that several module-level values may share. */
export class ListenerSet {
  private readonly listeners = new Set<Listener>();

  /** Adds a listener; returns the function that removes it (the shape React's subscribe expects). */
  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  notify(): void {
    for (const listener of [...this.listeners]) listener();
  }

  get size(): number {
    return this.listeners.size;
  }
}

/**
 * Page state many components read: one module-level value, a listener set (own or shared) and
 * a subscription hook. Listeners run only when the value actually changes.
 */
export interface SharedValue<T> {
  get(): T;
  /** Stores the value; returns true (and notifies) when it differed from the current one. */
  set(value: T): boolean;
  subscribe(listener: Listener): () => void;
}

export function createSharedValue<T>(initial: T, listeners: ListenerSet = new ListenerSet()): SharedValue<T> {
  let current = initial;
  return {
    get: () => current,
    set(value) {
      if (Object.is(value, current)) return false;
      current = value;
      listeners.notify();
      return true;
    },
    subscribe: listeners.subscribe,
  };
}

/** Subscribes the calling component to a shared value; it re-renders on every change. */
export function useSharedValue<T>(value: SharedValue<T>): T {
  return useSyncExternalStore(value.subscribe, value.get, value.get);
}
