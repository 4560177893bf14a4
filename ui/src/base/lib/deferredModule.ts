// Code the first screen does not need stays in the page's one script but runs only when first
// asked for: the build wraps a module that is imported with import() in an initialiser that runs
// on that first import, so the module's top-level work (tables, set-up) is not part of the start.
import { useEffect, useState } from "react";

export interface DeferredModule<T> {
  /** Runs the module's code (once) and resolves with its exports. */
  load(): Promise<T>;
  /** The exports once they have loaded, else undefined. */
  loaded(): T | undefined;
}

export function deferredModule<T>(importer: () => Promise<T>): DeferredModule<T> {
  let loading: Promise<T> | undefined;
  let exports: T | undefined;
  return {
    load: () => (loading ??= importer().then((value) => (exports = value))),
    loaded: () => exports,
  };
}

/** The module's exports, or undefined until they have loaded; the first call starts the loading. */
export function useDeferredModule<T>(module: DeferredModule<T>): T | undefined {
  const [exports, setExports] = useState(module.loaded);
  useEffect(() => {
    if (exports) return;
    let mounted = true;
    void module.load().then((value) => mounted && setExports(() => value));
    return () => {
      mounted = false;
    };
  }, [module, exports]);
  return exports;
}
