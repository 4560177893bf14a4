export interface RecordedRequest {
  method: string;
  url: string;
  headers: Record<string, string | string[] | undefined>;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any -- whatever JSON the page sent; tests read its fields
  body: any;
}
export type Plan =
  | { status?: number; headers?: Record<string, string>; body?: unknown }
  | { chunks: (string | Uint8Array)[]; delayMs?: number; hang?: boolean };
export interface ScriptedServer {
  url: string;
  requests: RecordedRequest[];
  queue(...plans: Plan[]): void;
  reset(): void;
  close(): Promise<void>;
}
export const CORS_HEADERS: Record<string, string>;
export function startScriptedServer(): Promise<ScriptedServer>;
export function startOpenAiServer(): Promise<ScriptedServer>;
export function openAiEvent(content?: string, finishReason?: string | null): string;
export const OPENAI_DONE: string;
export function openAiStream(pieces: string[], finishReason?: string): string[];
