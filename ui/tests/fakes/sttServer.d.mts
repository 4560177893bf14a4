// A fake OpenAI-compatible speech-to-text server on 127.0.0.1. It records every multipart
// upload (headers, fields in order, file parts) and answers from a script of replies; when the
// script runs out it answers {"text": ""}.
import type { IncomingHttpHeaders } from "node:http";

export interface MultipartField {
  name: string;
  /** Text value (UTF-8) of a plain field; for a file, its bytes as latin1 text. */
  value: string;
  filename?: string;
  contentType?: string;
  /** Raw bytes of the part body. */
  bytes: Buffer;
}

export interface RecordedUpload {
  method: string;
  /** Path and query as requested. */
  url: string;
  headers: IncomingHttpHeaders;
  /** Fields in the order they were sent. */
  fields: MultipartField[];
  /** Convenience: the first field of each name. */
  field(name: string): MultipartField | undefined;
}

export interface ScriptedReply {
  status?: number;
  headers?: Record<string, string>;
  /** An object is sent as JSON; a string is sent as it is. */
  body?: unknown;
  /** Wait this long before answering (ms). */
  delayMs?: number;
  /** Close the connection without answering. */
  drop?: boolean;
}

export interface FakeSttServer {
  /** Base URL, e.g. http://127.0.0.1:43123 */
  url: string;
  uploads: RecordedUpload[];
  /** Queues replies, answered in order. */
  reply(...replies: ScriptedReply[]): void;
  /** Convenience for a successful transcript. */
  replyText(text: string): void;
  close(): Promise<void>;
}

export function startFakeSttServer(): Promise<FakeSttServer>;
