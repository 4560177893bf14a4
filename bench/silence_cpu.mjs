// CPU cost of listening to silence in the real program, both sources captured (the other party
// and the microphone), nothing said: % of one core used by the main process and by the web
// content process, over a few 10 s windows after capture has settled:
//   tests/env/with-test-env.sh node bench/silence_cpu.mjs [windows]
import { fakeProvider, interviewSettings, openListeningApp } from "../tests/fullstack/listening_app.mjs";
import { listen } from "./lib/live.mjs";
import { cpuSeconds, webProcesses } from "./lib/proc.mjs";
import { figure, printFigures, sleep } from "./lib/results.mjs";

const windows = Number(process.argv[2] ?? 3);
const WINDOW_MS = 10000;

const server = await fakeProvider({ transcripts: [], verdict: { is_question: false } });
let app;
try {
  app = await openListeningApp({ server, settings: interviewSettings({ recordSelf: true, recordSelfConsentAt: 1 }) });
  await listen(app);
  const both = await app.run(() => document.querySelector('[data-testid="live-device"]')?.textContent ?? "");
  if (!/self:/.test(both)) throw new Error(`the microphone is not captured: ${both}`);
  await sleep(3500);

  const [web] = webProcesses(app.pid);
  const main = [];
  const page = [];
  for (let i = 0; i < windows; i++) {
    const before = [cpuSeconds(app.pid), cpuSeconds(web), Date.now()];
    await sleep(WINDOW_MS);
    const seconds = (Date.now() - before[2]) / 1000;
    main.push(((cpuSeconds(app.pid) - before[0]) / seconds) * 100);
    page.push(((cpuSeconds(web) - before[1]) / seconds) * 100);
  }
  const total = main.map((m, i) => m + page[i]);
  printFigures([
    figure("silence, both sources: main + web process CPU", "% core", total, { goal: "<= 10" }),
    figure("  of which: main process", "% core", main),
    figure("  of which: web process", "% core", page),
  ]);
} finally {
  await app?.close();
  await server.close();
}
