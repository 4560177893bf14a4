import { bilingual_text } from "../base/i18n";
import { abortReason } from "../services/providers/errors";
import { streamChat, type ChatRequest, type FinishReason, type VisionTarget } from "../services/providers";
import { PAGE_READ_IDLE_MS, PAGE_READ_MAX_TOKENS, PAGE_READERS } from "./constants";
import { PAGE_READING_PROMPT } from "./prompts";

export type StreamChat = (request: ChatRequest) => AsyncIterable<string>;

export interface ReadPagesOptions {
  target: VisionTarget;
  apiKey: string;
  signal: AbortSignal;
  /** Page texts already read for this request, by image; filled as pages are read. */
  cache: Map<string, string>;
  onProgress?: (done: number, total: number) => void;
  /** The streaming client; the real one unless a test supplies another. */
  stream?: StreamChat;
}

async function readOnePage(image: string, options: ReadPagesOptions): Promise<string> {
  const stream = options.stream ?? streamChat;
  let finish = "stop" as FinishReason;
  let text = "";
  for await (const piece of stream({
    provider: options.target.provider,
    model: options.target.model,
    apiKey: options.apiKey,
    messages: [
      {
        role: "user",
        content: [
          { type: "text", text: PAGE_READING_PROMPT },
          { type: "image_url", image_url: { url: image } },
        ],
      },
    ],
    temperature: 0,
    maxTokens: PAGE_READ_MAX_TOKENS,
    idleTimeoutMs: PAGE_READ_IDLE_MS,
    signal: options.signal,
    onFinish: (reason) => {
      finish = reason;
    },
  })) {
    text += piece;
  }
  if (options.signal.aborted) throw abortReason(options.signal);
  if (text.trim() === "") throw new Error(bilingual_text("没有读到内容", "Nothing was read"));
  // Mark a page the model stopped copying at its output limit, so the solver knows text is missing.
  return finish === "length" ? text + "\n[...]" : text;
}

/**
 * Copies each screenshot into text with the vision model, two pages at a time, and returns the
 * texts in page order. Pages already in `cache` are not read again, so a retry reads only the rest.
 */
export function readPages(images: readonly string[], options: ReadPagesOptions): Promise<string[]> {
  const { cache, signal } = options;
  const total = images.length;
  const pending = images.map((image, index) => ({ image, index })).filter(({ image }) => !cache.has(image));
  let done = total - pending.length;
  options.onProgress?.(done, total);

  let failure: Error | null = null;
  let next = 0;

  const worker = async () => {
    while (!failure && !signal.aborted && next < pending.length) {
      const { image, index } = pending[next++];
      try {
        const text = await readOnePage(image, options);
        cache.set(image, text);
        done += 1;
        options.onProgress?.(done, total);
      } catch (error) {
        if (signal.aborted) return;
        if (!failure) {
          const message = error instanceof Error ? error.message : String(error);
          failure = new Error(bilingual_text(`第 ${index + 1} 页读取失败：${message}`, `Couldn’t read page ${index + 1}: ${message}`));
        }
      }
    }
  };

  const reads = Promise.all(Array.from({ length: PAGE_READERS }, worker)).then(() => {
    if (signal.aborted) throw abortReason(signal);
    if (failure) throw failure;
    return images.map((image) => cache.get(image) ?? "");
  });

  // A cancellation by the caller ends the reading at once, without waiting for the running reads.
  const cancelled = new Promise<never>((_, reject) => {
    if (signal.aborted) reject(abortReason(signal));
    else signal.addEventListener("abort", () => reject(abortReason(signal)), { once: true });
  });
  cancelled.catch(() => undefined);
  return Promise.race([reads, cancelled]);
}
