import type { ScriptedServer } from "./openaiServer.mjs";
export function startGeminiServer(): Promise<ScriptedServer>;
export function geminiEvent(texts: string[], finishReason?: string): string;
