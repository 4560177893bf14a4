import { isRestoringSession, markBalanceExhausted, refreshAccount, spendBalance } from "../services/cloud";
import { Logger } from "../base/log";
import { writeTurnMetrics } from "./metrics";
import { invoke, listen } from "../base/native";
import { classifyUtterance, pickClassifierModel } from "./pipeline";
import { readSecret } from "../services/settings";
import { transcribeSegment } from "../services/stt";
import type { LiveDeps } from "./types";

/** The controller's collaborators in the running page. */
export function defaultLiveDeps(): LiveDeps {
  return {
    invoke: (cmd, args) => invoke(cmd, args),
    listen: (event, handler) => listen(event, handler),
    timers: {
      setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
      clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
      setInterval: (fn, ms) => globalThis.setInterval(fn, ms),
      clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
    },
    now: () => Date.now(),
    transcribe: transcribeSegment,
    readSecret,
    isRestoringSession,
    spendBalance,
    markBalanceExhausted,
    refreshAccount,
    pickClassifierModel: (settings) => pickClassifierModel(settings),
    classifyUtterance: (text, options) => classifyUtterance(text, options),
    writeTurnMetrics,
    log: new Logger("InterviewAssistant"),
  };
}
