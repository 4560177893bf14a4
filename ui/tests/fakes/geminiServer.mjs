// A scripted Gemini-style peer: the same plan queue as the OpenAI-style one, with helpers for
// Gemini's stream events (candidates with content parts and a finishReason).
import { startScriptedServer } from "./openaiServer.mjs";

export const startGeminiServer = startScriptedServer;

/** One Gemini stream event line; `texts` become the parts of the first candidate. */
export function geminiEvent(texts, finishReason) {
  const candidate = { content: { role: "model", parts: texts.map((text) => ({ text })) } };
  if (finishReason) candidate.finishReason = finishReason;
  return `data: ${JSON.stringify({ candidates: [candidate] })}\r\n\r\n`;
}
