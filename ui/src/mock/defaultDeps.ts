import { buildAnswerRequest } from "../answers";
import { markBalanceExhausted, spendBalance } from "../cloud";
import { knowledgeSnapshot } from "../knowledge";
import { Logger } from "../log";
import { invoke, listen } from "../native";
import { streamChat } from "../providers";
import { readSecret } from "../settings";
import { transcribeSegment } from "../stt";
import { browserSpeechEngine } from "./browserSpeech";
import type { MockDeps } from "./types";

/** The controller's collaborators in the running page. */
export function defaultMockDeps(): MockDeps {
  return {
    invoke: (cmd, args) => invoke(cmd, args),
    listen: (event, handler) => listen(event, handler),
    timers: {
      setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
      clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
    },
    now: () => Date.now(),
    readSecret,
    streamChat,
    transcribe: transcribeSegment,
    spendBalance,
    markBalanceExhausted,
    libraries: knowledgeSnapshot,
    buildAnswerRequest,
    speech: browserSpeechEngine(),
    random: Math.random,
    log: new Logger("MockInterview"),
  };
}
