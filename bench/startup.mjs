// Cold start and idle memory of the program beside the bare WebKitGTK window (build/zorv-bare-webview),
// started the same way and in turn (program, bare, program, bare, ...) on new profiles:
//   tests/env/with-test-env.sh node bench/startup.mjs [pairs]
// - first paint: from asking WebKitWebDriver for a session (which starts the process) to the
//   page's first contentful paint;
// - navigation start: from the same moment to the start of the page's navigation;
// - navigation start to first paint: the page's own share of the first paint (loading, running
//   and drawing it), apart from what both windows spend starting WebKit;
// - idle PSS: proportional set size of the process and every process below it (web content,
//   network) 10 s after the start, so shared pages count once in all;
// - web process CPU: CPU time the web content processes used in those first 10 s, as % of a core.
import path from "node:path";
import { startApp, repoRoot, programPath } from "../tests/fullstack/harness.mjs";
import { cpuSeconds, processTree, pssKiB, webProcesses } from "./lib/proc.mjs";
import { figure, printFigures, sleep } from "./lib/results.mjs";

const pairs = Number(process.argv[2] ?? 5);
const bare = path.join(repoRoot, "build/zorv-bare-webview");
const IDLE_MS = 10000;

async function measure(program) {
  const app = await startApp({ program });
  try {
    const page = await app.waitFor(() => {
      const paint = performance.getEntriesByName("first-contentful-paint")[0];
      return paint ? { origin: performance.timeOrigin, paint: performance.timeOrigin + paint.startTime } : null;
    }); // polled every 100 ms: the paint's time is the browser's own, the polls only add load
    await sleep(app.startedAt + IDLE_MS - Date.now());
    const tree = processTree(app.pid);
    const web = webProcesses(app.pid);
    return {
      firstPaintMs: page.paint - app.startedAt,
      navigationMs: page.origin - app.startedAt,
      pageMs: page.paint - page.origin,
      pssMiB: tree.reduce((sum, pid) => sum + pssKiB(pid), 0) / 1024,
      webCpuPercent: (web.reduce((sum, pid) => sum + cpuSeconds(pid), 0) / (IDLE_MS / 1000)) * 100,
    };
  } finally {
    await app.close();
  }
}

const runs = { program: [], bare: [] };
await measure(programPath); // warm-up: the page cache of the file system, fonts
for (let i = 0; i < pairs; i++) {
  runs.program.push(await measure(programPath));
  runs.bare.push(await measure(bare));
}
const pick = (key) => [runs.program.map((r) => r[key]), runs.bare.map((r) => r[key])];
const figures = [
  ["cold start to first paint", "ms", "firstPaintMs", "<= 1.35x bare"],
  ["navigation start after launch", "ms", "navigationMs"],
  ["navigation start to first paint", "ms", "pageMs"],
  ["idle PSS, program + web processes, at 10 s", "MiB", "pssMiB", "<= 1.25x bare"],
  ["web process CPU, first 10 s", "% core", "webCpuPercent"],
].map(([name, unit, key, goal]) => {
  const [samples, anchor] = pick(key);
  return figure(name, unit, samples, { anchor, goal });
});
printFigures(figures);
