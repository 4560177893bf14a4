// A long live session in the real program (not part of CI): a spoken question every 15 s,
// automatic answers of 8 lines from the fixed-latency fake provider, the microphone captured too:
//   tests/env/with-test-env.sh node bench/soak.mjs [minutes, default 30] [silence]
// With "silence" nothing is said: the program only listens, so what grows comes from capture and
// the level events alone.
// Every minute it prints the web content process's anonymous memory (what it allocated for itself)
// and its private memory (pages no other process maps, which include library pages and so move
// when other WebKit programs start or end), the main process's private memory, and the page's DOM
// node count; the growth is fitted to the anonymous memory; at the end, the delay between an
// answer being revealed (its first text visible to the page, the metrics line's t5) and that text
// painted (a MutationObserver in the page sees the answer's numbered first line, then the next
// animation frame), for the first and the last 10 turns, and what remains 30 s after listening
// stopped.
import { interviewSettings, openListeningApp, play, metricsLines, stopListening } from "../tests/fullstack/listening_app.mjs";
import { LATENCY, listen, questionProvider, spokenQuestion } from "./lib/live.mjs";
import { anonymousKiB, privateKiB, webProcesses } from "./lib/proc.mjs";
import { figure, leastSquaresSlope, median, printFigures, sleep } from "./lib/results.mjs";

const minutes = Number(process.argv[2] ?? 30);
const silence = process.argv[3] === "silence";
const EVERY_MS = 15000;
const server = await questionProvider(LATENCY);
let app;
try {
  app = await openListeningApp({ server, settings: interviewSettings({ recordSelf: true, recordSelfConsentAt: 1 }) });
  // When each answer's first line was first painted, by answer request number.
  await app.run(() => {
    window.__paintedAt = {};
    const seen = (text) => {
      for (const [, n] of text.matchAll(/Answer (\d+):/g)) {
        if (n in window.__paintedAt) continue;
        window.__paintedAt[n] = 0;
        requestAnimationFrame(() => (window.__paintedAt[n] = Date.now()));
      }
    };
    new MutationObserver((records) => {
      for (const record of records) {
        if (record.type === "characterData") seen(record.target.data);
        else for (const node of record.addedNodes) seen(node.textContent ?? "");
      }
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
    return true;
  });
  await listen(app);
  const wav = spokenQuestion();

  const [web] = webProcesses(app.pid);
  const samples = [];
  // A page too busy to answer WebDriver in time leaves its node count out, not the whole run.
  const domNodes = () => app.run(() => document.getElementsByTagName("*").length).catch(() => NaN);
  // A web process that crashed (or was replaced) has no memory to report: its zero is no figure.
  const webMiB = (measure, when) => {
    if (!webProcesses(app.pid).includes(web)) throw new Error(`the web process ${web} ended before ${when}`);
    return Math.round(measure(web) / 1024);
  };
  const sample = async (minute) => {
    const s = {
      minute,
      webAnonMiB: webMiB(anonymousKiB, `minute ${minute}`),
      webPrivateMiB: webMiB(privateKiB, `minute ${minute}`),
      mainPrivateMiB: Math.round(privateKiB(app.pid) / 1024),
      mainAnonMiB: Math.round(anonymousKiB(app.pid) / 1024),
      domNodes: await domNodes(),
      answered: metricsLines(app).filter((l) => l.record.outcome === "answered").length,
    };
    samples.push(s);
    console.log(JSON.stringify(s));
  };
  const started = Date.now();
  let played = 0; // every 15 s, heard or not
  await sample(0);
  while (Date.now() - started < minutes * 60000) {
    if (!silence) play(wav);
    played++;
    const next = started + played * EVERY_MS;
    if (Math.floor((next - started) / 60000) > samples.length - 1) await sample(Math.round((next - started) / 60000));
    await sleep(next - Date.now());
  }
  await sleep(5000);
  await sample(minutes);
  await stopListening(app);
  await sleep(30000);
  const stopped = { webAnonMiB: webMiB(anonymousKiB, "the end"), webPrivateMiB: webMiB(privateKiB, "the end"), domNodes: await domNodes() };

  // A turn's answer is the first one painted after its reveal: questions come 15 s apart and
  // speculative answers that were never revealed are never shown.
  const painted = Object.values(await app.run(() => window.__paintedAt)).filter((t) => t > 0).sort((a, b) => a - b);
  const turns = metricsLines(app)
    .map((l) => l.record)
    .filter((m) => m.outcome === "answered" && m.t5)
    .sort((a, b) => a.t5 - b.t5)
    .map((m) => (painted.find((t) => t >= m.t5) ?? NaN) - m.t5)
    .filter((delay) => delay < EVERY_MS);
  const first = turns.slice(0, 10);
  const last = turns.slice(-10);
  // Growth after the first 10 minutes (or the first third of a shorter run): the slope of a
  // least-squares line through the minute samples, which the garbage collector's swings move less
  // than a difference of two samples.
  const from = samples.find((s) => s.minute >= Math.min(10, minutes / 3)) ?? samples[0];
  const end = samples.at(-1);
  const tail = samples.filter((s) => s.minute >= from.minute);
  const slopePerHour = (key) => 60 * leastSquaresSlope(tail.map((s) => [s.minute, s[key]]));
  console.log(`questions played ${silence ? 0 : played}, answered ${end.answered}; 30 s after stop: ${JSON.stringify(stopped)}`);
  const name = silence ? "soak in silence" : "soak";
  const memory = [
    figure(`${name}: web process anonymous memory at the end`, "MiB", [end.webAnonMiB]),
    figure(`${name}: web anonymous growth after minute ${from.minute}`, "MiB/h", [slopePerHour("webAnonMiB")], { goal: "<= 20" }),
    figure(`${name}: web process private memory at the end`, "MiB", [end.webPrivateMiB]),
    figure(`${name}: web private growth after minute ${from.minute}`, "MiB/h", [slopePerHour("webPrivateMiB")]),
    figure(`${name}: main process anonymous growth after minute ${from.minute}`, "MiB/h", [slopePerHour("mainAnonMiB")]),
  ];
  const turnFigures = silence
    ? []
    : [
        figure("soak: DOM nodes per answered turn", "nodes", [(end.domNodes - samples[0].domNodes) / Math.max(1, end.answered)]),
        figure("soak: reveal -> on screen, first 10 turns", "ms", first),
        figure("soak: reveal -> on screen, last 10 turns", "ms", last, { goal: `<= 1.2x first 10 (${Math.round(1.2 * median(first))})` }),
      ];
  printFigures([...memory, ...turnFigures, figure(`${name}: web anonymous memory 30 s after stop`, "MiB", [stopped.webAnonMiB])]);
} finally {
  await app?.close();
  await server.close();
}
