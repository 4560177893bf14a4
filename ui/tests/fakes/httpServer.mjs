// A small routable HTTP server on 127.0.0.1 standing in for the hosted backend and the model
// providers in tests. Every reply carries permissive CORS headers (the page runs on another
// origin) and preflight requests are answered without reaching the routes.
import { createServer } from "node:http";

const CORS = {
  "access-control-allow-origin": "*",
  "access-control-allow-methods": "GET, POST, PUT, PATCH, DELETE, OPTIONS",
  "access-control-expose-headers": "*",
  "access-control-max-age": "600",
};

/**
 * @typedef {object} RecordedRequest
 * @property {string} method
 * @property {string} path pathname without the query
 * @property {URLSearchParams} query
 * @property {import("node:http").IncomingHttpHeaders} headers
 * @property {string} body the raw body as text
 * @property {() => any} json the body parsed as JSON
 */

export async function startFakeServer() {
  /** @type {{method: string, path: string | RegExp, handler: Function}[]} */
  const routes = [];
  /** @type {RecordedRequest[]} */
  const requests = [];
  const open = new Set();

  const server = createServer(async (req, res) => {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    if (req.method === "OPTIONS") {
      res.writeHead(204, { ...CORS, "access-control-allow-headers": req.headers["access-control-request-headers"] ?? "*" });
      res.end();
      return;
    }
    const chunks = [];
    for await (const chunk of req) chunks.push(chunk);
    const body = Buffer.concat(chunks).toString("utf8");
    const request = {
      method: req.method ?? "GET",
      path: url.pathname,
      query: url.searchParams,
      headers: req.headers,
      body,
      json: () => JSON.parse(body),
    };
    requests.push(request);
    for (const [name, value] of Object.entries(CORS)) res.setHeader(name, value);
    const route = routes.find(
      (r) =>
        (r.method === "*" || r.method === request.method) &&
        (typeof r.path === "string" ? r.path === request.path : r.path.test(request.path)),
    );
    try {
      if (!route) return sendJson(res, 404, { error: `no route for ${request.method} ${request.path}` });
      await route.handler(request, res);
    } catch (error) {
      if (!res.headersSent) sendJson(res, 500, { error: String(error) });
      else res.destroy();
    }
  });
  server.on("connection", (socket) => {
    open.add(socket);
    socket.on("close", () => open.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();

  return {
    url: `http://127.0.0.1:${port}`,
    port,
    requests,
    /**
     * Adds a route; the first matching route answers. `method` "*" matches any method.
     * `handler(request, res)` writes the reply (see sendJson, openSse, sendSse) and may be async.
     */
    on(method, routePath, handler) {
      routes.push({ method: method.toUpperCase(), path: routePath, handler });
      return this;
    },
    /** Requests received for one path. */
    requestsTo(routePath) {
      return requests.filter((r) => r.path === routePath);
    },
    close() {
      for (const socket of open) socket.destroy();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

export function sendJson(res, status, body, headers = {}) {
  res.writeHead(status, { "content-type": "application/json", ...headers });
  res.end(JSON.stringify(body));
}

/**
 * Starts a server-sent-events reply and returns writers. `send` writes one "data:" event (objects
 * as JSON); `raw` writes text as is (partial lines, comments); the stream stays open until `end`.
 */
export function openSse(res, status = 200) {
  res.writeHead(status, { "content-type": "text/event-stream", "cache-control": "no-cache", connection: "keep-alive" });
  res.flushHeaders();
  return {
    send(data) {
      res.write(`data: ${typeof data === "string" ? data : JSON.stringify(data)}\n\n`);
    },
    raw(text) {
      res.write(text);
    },
    end() {
      res.end();
    },
  };
}

/** Sends the events one after another, `delayMs` apart, then ends the stream unless `end` is false. */
export async function sendSse(res, events, { delayMs = 0, end = true } = {}) {
  const stream = openSse(res);
  for (const event of events) {
    if (delayMs > 0) await new Promise((resolve) => setTimeout(resolve, delayMs));
    stream.send(event);
  }
  if (end) stream.end();
  return stream;
}
