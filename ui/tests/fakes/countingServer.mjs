// A TCP listener on 127.0.0.1 that only counts who connects: the host a leaked address would
// reach. Whatever arrives (an HTTP request, a TLS greeting) is kept and the connection closed.
import { createServer } from "node:net";

export async function startCountingServer() {
  const arrivals = [];
  const server = createServer((socket) => {
    const arrival = { data: "" };
    arrivals.push(arrival);
    socket.on("data", (chunk) => (arrival.data += chunk.toString("latin1")));
    socket.on("error", () => {});
    setTimeout(() => socket.destroy(), 200);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    port,
    /** "http://127.0.0.1:<port>" (an https address reaches the same listener). */
    url: `http://127.0.0.1:${port}`,
    /** How many connections arrived so far. */
    get connections() {
      return arrivals.length;
    },
    /** The first line each connection sent (empty when it sent nothing readable). */
    firstLines: () => arrivals.map((a) => a.data.split("\r\n")[0]),
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}

/** Runs inside the page: adds a picture of `src` and resolves "loaded", or "refused" when it cannot show. */
export function pictureOutcome(src) {
  return new Promise((resolve) => {
    const img = new Image();
    img.onload = () => resolve("loaded");
    img.onerror = () => resolve("refused");
    img.src = src;
    document.body.append(img);
  });
}
