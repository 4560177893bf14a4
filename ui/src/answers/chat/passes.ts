import type { AnswerRequest } from "..";
import { abortReason } from "../../services/providers/errors";
import type { ChatMessage, FinishReason, VisionTarget } from "../../services/providers";
import { FenceGuard, hasOpenCodeBlock } from "./fences";
import { CONTINUE_INSTRUCTION } from "./texts";
import type { ChatDeps } from "./types";

const MAX_CONTINUATIONS = 2;
const IDLE_MS = 30_000;
const HEAVY_IDLE_MS = 60_000;

export interface PassInput {
  target: VisionTarget;
  apiKey: string;
  built: AnswerRequest;
  /** Images or a written problem: longer stall limit, and any length cut is continued. */
  heavy: boolean;
  /** Hold the start back and retry once in English when it turns out Chinese. */
  englishCheck: boolean;
  signal: AbortSignal;
  /** Receives every piece of text that is released to the answer. */
  onText(text: string): void;
  /** The answer so far (all released text). */
  content(): string;
}

/** Follows `parent`: aborting it aborts the returned controller too. */
function childController(parent: AbortSignal): AbortController {
  const child = new AbortController();
  if (parent.aborted) child.abort(parent.reason);
  else parent.addEventListener("abort", () => child.abort(parent.reason), { once: true });
  return child;
}

/**
 * Streams one answer: the first pass, an English retry when needed and up to two continuations
 * after an output-limit cut. Fails with the stream's error, or the abort reason when cancelled.
 */
export async function runPasses(deps: ChatDeps, input: PassInput): Promise<void> {
  let base = input.built.messages;
  let messages: ChatMessage[] = base;
  let pass = 0;
  let englishRetried = false;

  for (;;) {
    const fence = new FenceGuard(pass > 0 && hasOpenCodeBlock(input.content()));
    const release = (text: string) => {
      const shown = fence.push(text);
      if (shown) input.onText(shown);
    };
    let collecting = pass === 0 && input.englishCheck;
    let collected = "";
    let englishAbort = false;
    let finish = "stop" as FinishReason;
    const passController = childController(input.signal);

    try {
      for await (const piece of deps.streamChat({
        provider: input.target.provider,
        model: input.target.model,
        apiKey: input.apiKey,
        messages,
        maxTokens: input.built.maxTokens,
        temperature: input.built.temperature,
        idleTimeoutMs: input.heavy ? HEAVY_IDLE_MS : IDLE_MS,
        signal: passController.signal,
        onFinish: (reason) => {
          finish = reason;
        },
      })) {
        if (input.signal.aborted) break;
        if (!collecting) {
          release(piece);
          continue;
        }
        collected += piece;
        const language = deps.detectAnswerLanguage(collected);
        if (language === "pending") continue;
        collecting = false;
        if (language === "chinese" && !englishRetried) {
          englishAbort = true;
          passController.abort();
          break;
        }
        release(collected);
        collected = "";
      }
    } catch (error) {
      if (!englishAbort || input.signal.aborted) throw error;
    }
    if (input.signal.aborted) throw abortReason(input.signal);

    if (englishAbort) {
      deps.log.warn("English question answered in Chinese, retrying in English");
      englishRetried = true;
      base = deps.forceEnglish(input.built.messages);
      messages = base;
      pass = 0;
      continue;
    }

    if (collected) release(collected);
    const rest = fence.flush();
    if (rest) input.onText(rest);

    const content = input.content();
    const cut = finish === "length" && (input.heavy || hasOpenCodeBlock(content));
    if (!cut || content === "" || pass === MAX_CONTINUATIONS) return;
    pass += 1;
    deps.log.info("Answer hit the length limit, continuing", { round: pass });
    messages = [...base, { role: "assistant", content }, { role: "user", content: CONTINUE_INSTRUCTION }];
  }
}
