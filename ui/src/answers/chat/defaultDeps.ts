import { buildAnswerRequest, detectAnswerLanguage, forceEnglish, isEnglishQuestion, setScreenRequestBuilder } from "..";
import { isRestoringSession, restoringMessage } from "../../services/cloud";
import { Logger } from "../../base/log";
import { pickVisionTarget, streamChat } from "../../services/providers";
import { buildScreenRequest, readPages } from "../../screenshot";
import { hasSecret, readSecret } from "../../services/settings";
import type { ChatDeps } from "./types";

// Screenshot and written problems branch off the answer builder into the screenshot prompts.
setScreenRequestBuilder(buildScreenRequest);

/** The chat engine's collaborators in the running page. */
export function defaultChatDeps(): ChatDeps {
  return {
    streamChat,
    readPages: (images, options) => readPages(images, { ...options, stream: streamChat }),
    buildAnswerRequest,
    isEnglishQuestion,
    detectAnswerLanguage,
    forceEnglish,
    pickVisionTarget: (provider, model) => pickVisionTarget(provider, model, hasSecret),
    readSecret,
    isRestoringSession,
    restoringMessage,
    writeClipboard: (text) => navigator.clipboard.writeText(text),
    now: () => Date.now(),
    randomId: () => crypto.randomUUID(),
    log: new Logger("useChat"),
  };
}
