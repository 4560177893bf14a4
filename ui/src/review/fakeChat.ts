// A scripted chat client for the review tests: each request takes the next scripted step.
import type { ChatRequest } from "../services/providers";
import type { StreamChatFn } from "./request";

export type Step = string | Error | ((request: ChatRequest) => string | Error | Promise<string | Error>);

export function scriptedChat(steps: Step[]) {
  const requests: ChatRequest[] = [];
  const chat: StreamChatFn = async function* (request) {
    requests.push(request);
    const step = steps.shift();
    if (step === undefined) throw new Error("unexpected request");
    const outcome = typeof step === "function" ? await step(request) : step;
    if (outcome instanceof Error) throw outcome;
    // Streamed in pieces, as a provider would.
    for (let i = 0; i < outcome.length; i += 7) yield outcome.slice(i, i + 7);
  };
  return { chat, requests, remaining: () => steps.length };
}
