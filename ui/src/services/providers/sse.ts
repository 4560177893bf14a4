import { bilingual_text } from "../../base/i18n";
import { Logger } from "../../base/log";
import { abortReason } from "./errors";

const log = new Logger("LLM");

/**
 * Yields the payloads of the "data:" lines of a server-sent event stream as they arrive.
 * Only the current incomplete line is held back.
 */
export async function* readSseData(response: Response, signal: AbortSignal | undefined, onRead: () => void): AsyncGenerator<string> {
  const reader = response.body?.getReader();
  if (!reader) {
    throw new Error(bilingual_text("无法读取响应流", "Couldn’t read the response stream"));
  }
  const decoder = new TextDecoder("utf-8");
  let pending = "";
  const payloadOf = (line: string): string | undefined => {
    const trimmed = line.trim();
    if (!trimmed.startsWith("data:")) return undefined;
    const payload = trimmed.slice(5).trim();
    return payload || undefined;
  };
  try {
    for (;;) {
      let chunk: ReadableStreamReadResult<Uint8Array>;
      try {
        chunk = await reader.read();
      } catch (error) {
        if (signal?.aborted) throw abortReason(signal);
        log.error("Stream broken", error);
        throw new Error(bilingual_text("网络中断，回答没有收完", "The connection dropped before the answer finished"));
      }
      onRead();
      if (chunk.done) break;
      pending += decoder.decode(chunk.value, { stream: true });
      const lines = pending.split("\n");
      pending = lines.pop() ?? "";
      for (const line of lines) {
        const payload = payloadOf(line);
        if (payload !== undefined) yield payload;
      }
    }
    pending += decoder.decode();
    const last = payloadOf(pending);
    if (last !== undefined) yield last;
  } finally {
    // Cancelling also releases the connection when the consumer stopped early.
    reader.cancel().catch(() => {});
    reader.releaseLock();
  }
}
