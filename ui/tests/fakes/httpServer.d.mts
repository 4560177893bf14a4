import type { IncomingHttpHeaders, ServerResponse } from "node:http";

export interface RecordedRequest {
  method: string;
  path: string;
  query: URLSearchParams;
  headers: IncomingHttpHeaders;
  body: string;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any -- whatever JSON the page sent; tests read its fields
  json(): any;
}

export interface FakeServer {
  url: string;
  port: number;
  requests: RecordedRequest[];
  on(method: string, path: string | RegExp, handler: (req: RecordedRequest, res: ServerResponse) => unknown): FakeServer;
  requestsTo(path: string): RecordedRequest[];
  close(): Promise<void>;
}

export interface SseWriter {
  send(data: unknown): void;
  raw(text: string): void;
  end(): void;
}

export function startFakeServer(): Promise<FakeServer>;
export function sendJson(res: ServerResponse, status: number, body: unknown, headers?: Record<string, string>): void;
export function openSse(res: ServerResponse, status?: number): SseWriter;
export function sendSse(res: ServerResponse, events: unknown[], options?: { delayMs?: number; end?: boolean }): Promise<SseWriter>;
