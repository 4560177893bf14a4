// Start-up benchmark of the real program under the test session:
//   tests/env/with-test-env.sh node bench/startup.mjs [runs]
// Reports, per run, the time from asking WebKitWebDriver for a session (which starts the
// program) to the page's first contentful paint, and the resident memory of the idle program.
import { readFileSync } from "node:fs";
import { startApp } from "../tests/fullstack/harness.mjs";

const runs = Number(process.argv[2] ?? 5);
const rows = [];
for (let i = 0; i < runs; i++) {
  const app = await startApp();
  const paintedAt = await app.waitFor(() => {
    const paint = performance.getEntriesByName("first-contentful-paint")[0];
    return paint ? performance.timeOrigin + paint.startTime : null;
  });
  await new Promise((r) => setTimeout(r, 3000));
  const status = readFileSync(`/proc/${app.pid}/status`, "utf8");
  const rssKiB = Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
  // The web content and network processes belong to the program too.
  let childrenKiB = 0;
  try {
    const { execFileSync } = await import("node:child_process");
    for (const pid of execFileSync("pgrep", ["-P", String(app.pid)]).toString().split(/\s+/).filter(Boolean)) {
      childrenKiB += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1] ?? 0);
    }
  } catch {}
  rows.push({ firstPaintMs: Math.round(paintedAt - app.startedAt), rssMiB: +(rssKiB / 1024).toFixed(1), withWebProcessesMiB: +((rssKiB + childrenKiB) / 1024).toFixed(1) });
  await app.close();
}
console.table(rows);
const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`median cold start to first paint: ${median(rows.map((r) => r.firstPaintMs))} ms; ` +
  `median idle memory: ${median(rows.map((r) => r.rssMiB))} MiB (program), ${median(rows.map((r) => r.withWebProcessesMiB))} MiB (with its web processes)`);
