import { buildAnswerRequest } from "../answers";
import { markBalanceExhausted, spendBalance } from "../services/cloud";
import { knowledgeSnapshot } from "../knowledge";
import { Logger } from "../base/log";
import { invoke, listen } from "../base/native";
import { streamChat } from "../services/providers";
import { readSecret } from "../services/settings";
import { transcribeSegment } from "../services/stt";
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
