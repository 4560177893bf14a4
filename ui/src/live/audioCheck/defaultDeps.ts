import { Logger } from "../../base/log";
import { invoke, listen } from "../../base/native";
import { translateNativeError } from "../../base/nativeErrors";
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
