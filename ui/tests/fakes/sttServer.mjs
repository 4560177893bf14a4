// A fake OpenAI-compatible speech-to-text server on 127.0.0.1. It records every multipart
// upload (headers, fields in order, file parts) and answers from a script of replies; when the
// script runs out it answers {"text": ""}. Replies carry permissive CORS headers so a page on
// another origin can call it.
import { createServer } from "node:http";

const CORS = {
  "access-control-allow-origin": "*",
  "access-control-allow-methods": "POST, OPTIONS",
  "access-control-expose-headers": "*",
};

/** @returns {import("./sttServer.d.mts").MultipartField[]} */
function parseMultipart(/** @type {Buffer} */ body, /** @type {string | undefined} */ contentType) {
  const boundary = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType ?? "");
  if (!boundary) return [];
  const delimiter = Buffer.from("--" + (boundary[1] ?? boundary[2]).trim());
  const fields = [];
  let start = body.indexOf(delimiter);
  while (start >= 0) {
    const partStart = start + delimiter.length;
    if (body.subarray(partStart, partStart + 2).toString() === "--") break;
    const next = body.indexOf(delimiter, partStart);
    if (next < 0) break;
    // A part is: CRLF, headers, CRLF CRLF, body, CRLF before the next delimiter.
    const part = body.subarray(partStart + 2, next - 2);
    const split = part.indexOf("\r\n\r\n");
    const head = part.subarray(0, split).toString("utf8");
    const bytes = Buffer.from(part.subarray(split + 4));
    const disposition = /content-disposition:[^\r\n]*/i.exec(head)?.[0] ?? "";
    const name = /\bname="([^"]*)"/.exec(disposition)?.[1] ?? "";
    const filename = /\bfilename="([^"]*)"/.exec(disposition)?.[1];
    const contentTypeHeader = /content-type:\s*([^\r\n]+)/i.exec(head)?.[1]?.trim();
    fields.push({
      name,
      filename,
      contentType: contentTypeHeader,
      bytes,
      value: filename === undefined ? bytes.toString("utf8") : bytes.toString("latin1"),
    });
    start = next;
  }
  return fields;
}

export async function startFakeSttServer() {
  /** @type {import("./sttServer.d.mts").RecordedUpload[]} */
  const uploads = [];
  /** @type {import("./sttServer.d.mts").ScriptedReply[]} */
  const script = [];

  const server = createServer((req, res) => {
    if (req.method === "OPTIONS") {
      res.writeHead(204, { ...CORS, "access-control-allow-headers": req.headers["access-control-request-headers"] ?? "*" });
      res.end();
      return;
    }
    const chunks = [];
    req.on("data", (chunk) => chunks.push(chunk));
    req.on("end", () => {
      const fields = parseMultipart(Buffer.concat(chunks), req.headers["content-type"]);
      uploads.push({
        method: req.method ?? "",
        url: req.url ?? "",
        headers: req.headers,
        fields,
        field: (name) => fields.find((f) => f.name === name),
      });
      const reply = script.shift() ?? { body: { text: "" } };
      const answer = () => {
        if (reply.drop) {
          req.socket.destroy();
          return;
        }
        const isText = typeof reply.body === "string";
        const payload = isText ? reply.body : JSON.stringify(reply.body ?? {});
        res.writeHead(reply.status ?? 200, {
          ...CORS,
          "content-type": isText ? "text/plain" : "application/json",
          ...reply.headers,
        });
        res.end(payload);
      };
      if (reply.delayMs) setTimeout(answer, reply.delayMs);
      else answer();
    });
  });

  await new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(undefined)));
  const address = server.address();
  const port = typeof address === "object" && address ? address.port : 0;

  return {
    url: `http://127.0.0.1:${port}`,
    uploads,
    reply: (...replies) => void script.push(...replies),
    replyText: (text) => void script.push({ body: { text } }),
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve(undefined));
      }),
  };
}
