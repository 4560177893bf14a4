import { Logger } from "../log";
import { invoke, listen } from "../native";
import { translateNativeError } from "../nativeErrors";
import type { AudioCheckDeps } from "./types";

export function defaultAudioCheckDeps(): AudioCheckDeps {
  return {
    invoke: (cmd, args) => invoke(cmd, args),
    listen: (event, handler) => listen(event, handler),
    timers: {
      setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
      clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
    },
    log: new Logger("AudioCheck"),
    translate: translateNativeError,
  };
}
