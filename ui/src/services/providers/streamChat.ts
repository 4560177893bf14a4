import { Logger } from "../../base/log";
import { fetchWithRetry } from "./fetchWithRetry";
import { StallError, providerStatusError } from "./errors";
import { readSseData } from "./sse";
import { StreamIdleWatchdog } from "./watchdog";
import { normalizeMessages, type ChatMessage, type ContentPart } from "./messages";
import { chatProvider, type ChatProvider } from "./tables";
import { modelParams } from "./pick";

const log = new Logger("LLM");

export type FinishReason = "length" | "stop";

export interface ChatRequest {
  provider: string;
  model: string;
  apiKey: string;
  messages: ChatMessage[];
  maxTokens?: number;
  temperature?: number;
  json?: boolean;
  signal?: AbortSignal;
  idleTimeoutMs?: number;
  onFinish?: (reason: FinishReason) => void;
  headers?: Record<string, string>;
}

interface Dialect {
  (provider: ChatProvider, request: ChatRequest, messages: ChatMessage[], watchdog: StreamIdleWatchdog): AsyncGenerator<string>;
}

/** Streams a chat answer as text pieces in arrival order. */
export async function* streamChat(request: ChatRequest): AsyncGenerator<string> {
  const provider = chatProvider(request.provider);
  if (!provider) throw new Error(`Unknown chat provider: ${request.provider}`);
  const messages = normalizeMessages(request.messages);
  log.info("Streaming chat", { provider: provider.id, model: request.model, messageCount: messages.length });

  const watchdog = new StreamIdleWatchdog(request.idleTimeoutMs, request.signal);
  const dialect: Dialect = provider.kind === "gemini" ? geminiDialect : openAiDialect;
  try {
    yield* dialect(provider, request, messages, watchdog);
  } catch (error) {
    if (watchdog.stalled) throw new StallError();
    throw error;
  } finally {
    watchdog.dispose();
  }
}

function parsePayload(payload: string): unknown {
  try {
    return JSON.parse(payload);
  } catch {
    log.debug("Skipping unparsable stream chunk", { chunk: payload.slice(0, 100) });
    return undefined;
  }
}

async function* openAiDialect(
  provider: ChatProvider,
  request: ChatRequest,
  messages: ChatMessage[],
  watchdog: StreamIdleWatchdog,
): AsyncGenerator<string> {
  const body: Record<string, unknown> = {
    model: request.model,
    messages,
    stream: true,
    temperature: request.temperature ?? 0.7,
    ...modelParams(provider.id, request.model),
  };
  if (request.maxTokens) body.max_tokens = request.maxTokens;
  if (request.json) body.response_format = { type: "json_object" };

  // Our content type and key win over extra headers of the same name, in any letter case.
  const headers: Record<string, string> = {};
  for (const [name, value] of Object.entries(request.headers ?? {})) {
    const lower = name.toLowerCase();
    if (lower !== "content-type" && lower !== "authorization") headers[name] = value;
  }
  headers["Content-Type"] = "application/json";
  headers.Authorization = `Bearer ${request.apiKey}`;
  const signal = watchdog.signal;
  const response = await fetchWithRetry(
    () => fetch(provider.baseURL + "/chat/completions", { method: "POST", headers, body: JSON.stringify(body), signal }),
    signal,
    provider.id === "zorv",
  );
  if (!response.ok) throw await providerStatusError(response, provider.label);

  let finish: unknown;
  for await (const payload of readSseData(response, signal, () => watchdog.touch())) {
    if (payload === "[DONE]") break;
    const chunk = parsePayload(payload) as { choices?: { delta?: { content?: unknown }; finish_reason?: unknown }[] } | undefined;
    const choice = chunk?.choices?.[0];
    if (!choice) continue;
    const text = choice.delta?.content;
    if (typeof text === "string" && text) yield text;
    if (choice.finish_reason != null) finish = choice.finish_reason;
  }
  request.onFinish?.(finish === "length" ? "length" : "stop");
}

const DATA_URL = /^data:([^;,]+);base64,(.*)$/s;

function geminiParts(content: string | ContentPart[]): unknown[] {
  if (typeof content === "string") return [{ text: content }];
  return content.map((part) => {
    if (part.type === "text") return { text: part.text };
    const match = DATA_URL.exec(part.image_url.url);
    return match ? { inline_data: { mime_type: match[1], data: match[2] } } : { text: part.image_url.url };
  });
}

async function* geminiDialect(
  provider: ChatProvider,
  request: ChatRequest,
  messages: ChatMessage[],
  watchdog: StreamIdleWatchdog,
): AsyncGenerator<string> {
  const system = messages.find((m) => m.role === "system");
  const generationConfig: Record<string, unknown> = { temperature: request.temperature ?? 0.7 };
  if (request.maxTokens) generationConfig.maxOutputTokens = request.maxTokens;
  if (request.json) generationConfig.responseMimeType = "application/json";
  const body: Record<string, unknown> = {
    contents: messages
      .filter((m) => m.role !== "system")
      .map((m) => ({ role: m.role === "assistant" ? "model" : "user", parts: geminiParts(m.content) })),
    generationConfig,
  };
  if (system) body.systemInstruction = { parts: [{ text: system.content as string }] };

  const url = `${provider.baseURL}/models/${encodeURIComponent(request.model)}:streamGenerateContent?alt=sse`;
  const signal = watchdog.signal;
  const response = await fetchWithRetry(
    () =>
      fetch(url, {
        method: "POST",
        headers: { "Content-Type": "application/json", "x-goog-api-key": request.apiKey },
        body: JSON.stringify(body),
        signal,
      }),
    signal,
    false,
  );
  if (!response.ok) throw await providerStatusError(response, provider.label);

  let finish: unknown;
  for await (const payload of readSseData(response, signal, () => watchdog.touch())) {
    const chunk = parsePayload(payload) as
      { candidates?: { finishReason?: unknown; content?: { parts?: { text?: unknown }[] } }[] } | undefined;
    const candidate = chunk?.candidates?.[0];
    if (!candidate) continue;
    if (candidate.finishReason != null) finish = candidate.finishReason;
    const text = (candidate.content?.parts ?? []).map((p) => (typeof p.text === "string" ? p.text : "")).join("");
    if (text) yield text;
  }
  request.onFinish?.(finish === "MAX_TOKENS" ? "length" : "stop");
}
