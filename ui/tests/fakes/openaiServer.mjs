// A scripted model-provider peer on 127.0.0.1 speaking the OpenAI-style chat-completions stream.
// Each request takes the next plan from the queue, so a test states exactly what the peer does:
// stream chunks (split anywhere, even inside a line), stall, answer an error status.
import { createServer } from "node:http";

export const CORS_HEADERS = {
  "Access-Control-Allow-Origin": "*",
  // "*" alone does not cover Authorization in browsers, so name it as well.
  "Access-Control-Allow-Headers": "authorization, *",
  "Access-Control-Allow-Methods": "GET, POST, PUT, PATCH, DELETE, OPTIONS",
  "Access-Control-Expose-Headers": "retry-after, content-type",
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function readBody(req) {
  const chunks = [];
  for await (const chunk of req) chunks.push(chunk);
  const text = Buffer.concat(chunks).toString("utf8");
  try {
    return text ? JSON.parse(text) : undefined;
  } catch {
    return text;
  }
}

/**
 * Starts a peer that answers requests from a queue of plans:
 * - { status, headers?, body? }: one plain response (body: object as JSON, string as is);
 * - { chunks: (string or bytes)[], delayMs?, hang? }: a 200 event stream writing each chunk as is, waiting
 *   delayMs between them; with hang the connection stays open afterwards without data.
 * With the queue empty the peer answers 500. Every request is recorded in `requests`.
 */
export async function startScriptedServer() {
  const plans = [];
  const requests = [];
  const open = new Set();
  const server = createServer(async (req, res) => {
    if (req.method === "OPTIONS") {
      res.writeHead(204, CORS_HEADERS).end();
      return;
    }
    const body = await readBody(req);
    requests.push({ method: req.method, url: req.url, headers: req.headers, body });
    const plan = plans.shift() ?? { status: 500, body: { error: { message: "no plan queued" } } };
    if (plan.chunks) {
      res.writeHead(200, { ...CORS_HEADERS, "Content-Type": "text/event-stream", "Cache-Control": "no-cache" });
      res.flushHeaders();
      for (const chunk of plan.chunks) {
        if (res.destroyed) return;
        res.write(chunk);
        if (plan.delayMs) await sleep(plan.delayMs);
      }
      if (plan.hang) {
        open.add(res);
        res.on("close", () => open.delete(res));
        return;
      }
      res.end();
      return;
    }
    const isText = typeof plan.body === "string";
    res.writeHead(plan.status ?? 200, {
      ...CORS_HEADERS,
      "Content-Type": isText ? "text/plain" : "application/json",
      ...(plan.headers ?? {}),
    });
    res.end(plan.body === undefined ? "" : isText ? plan.body : JSON.stringify(plan.body));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    requests,
    /** Queues plans for the next requests, in order. */
    queue(...next) {
      plans.push(...next);
    },
    /** Forgets queued plans and recorded requests (between tests). */
    reset() {
      plans.length = 0;
      requests.length = 0;
    },
    async close() {
      for (const res of open) res.destroy();
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

/** One OpenAI-style stream event line ("data: {...}\n\n"). */
export function openAiEvent(content, finishReason = null) {
  const delta = content === undefined ? {} : { content };
  return `data: ${JSON.stringify({ choices: [{ index: 0, delta, finish_reason: finishReason }] })}\n\n`;
}

export const OPENAI_DONE = "data: [DONE]\n\n";

/** A whole streamed answer: one event per piece, then [DONE]. */
export function openAiStream(pieces, finishReason = "stop") {
  return [...pieces.map((p) => openAiEvent(p)), openAiEvent(undefined, finishReason), OPENAI_DONE];
}

export const startOpenAiServer = startScriptedServer;
