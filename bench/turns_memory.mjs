// The web process's memory per live turn in the real program, without speech (by hand, not in
// CI): listening runs as in the soak, but each turn's speech start, pause and segment are handed
// to the page's event delivery directly, so a turn takes seconds instead of 15 s of playback.
//   tests/env/with-test-env.sh node bench/turns_memory.mjs [turns, default 40] [split|hud]
// Environment: ZORV_TURN_MS (default 4000) between turns; ZORV_STYLE a style sheet added once
// listening runs (e.g. a part hidden with display: none), to tell the memory of drawing a part
// from that of keeping it.
// Every 5 turns it prints the web process's anonymous memory and the DOM node count; at the end the
// growth per turn after turn 10 (least-squares slope) and the memory 20 s after stopping.
import { interviewSettings, openListeningApp, stopListening } from "../tests/fullstack/listening_app.mjs";
import { silentWavB64 } from "../ui/tests/fakes/audio.mjs";
import { QUICK_LATENCY, listen, questionProvider } from "./lib/live.mjs";
import { anonymousKiB, webProcesses } from "./lib/proc.mjs";
import { leastSquaresSlope, sleep } from "./lib/results.mjs";

const turns = Number(process.argv[2] ?? 40);
const layout = process.argv[3] ?? "split";
const turnMs = Number(process.env.ZORV_TURN_MS ?? 4000);
// Longer than the turn detector's reopen window (2 s), so every turn stands on its own.
const SPEECH_MS = 1500;
const server = await questionProvider(QUICK_LATENCY);
let app;
try {
  app = await openListeningApp({
    server,
    settings: interviewSettings({ recordSelf: true, recordSelfConsentAt: 1, interviewLayout: layout }),
  });
  await listen(app);
  if (process.env.ZORV_STYLE) {
    await app.run((css) => {
      const style = document.createElement("style");
      style.textContent = css;
      document.head.append(style);
      return true;
    }, process.env.ZORV_STYLE);
  }
  const [web] = webProcesses(app.pid);
  const webMiB = () => Math.round(anonymousKiB(web) / 1024);
  const wavB64 = silentWavB64(SPEECH_MS);
  const samples = [];
  for (let turn = 1; turn <= turns; turn++) {
    await app.run(
      (wavB64, segId, speechMs) => {
        const end = Date.now();
        const start = end - speechMs;
        window.__ZORV__._deliver([
          { event: "audio:speech_start", payload: { source: "remote", ts: start } },
          { event: "audio:speech_pause", payload: { source: "remote", ts: end } },
          { event: "audio:segment", payload: { source: "remote", segId, tsStart: start, tsEnd: end, wavB64 } },
        ]);
        return true;
      },
      wavB64,
      // Far above the program's own segment numbers, which count from 1.
      1_000_000 + turn,
      SPEECH_MS,
    );
    await sleep(turnMs);
    if (turn % 5 === 0) {
      const sample = { turn, webAnonMiB: webMiB(), domNodes: await app.run(() => document.getElementsByTagName("*").length) };
      samples.push(sample);
      console.log(JSON.stringify(sample));
    }
  }
  await stopListening(app);
  await sleep(20000);
  const tail = samples.filter((s) => s.turn >= 10);
  const perTurn = leastSquaresSlope(tail.map((s) => [s.turn, s.webAnonMiB]));
  const answers = server.requestsTo("/openai/v1/chat/completions").length;
  console.log(
    JSON.stringify({ layout, style: process.env.ZORV_STYLE ?? null, turns, chatRequests: answers, growthMiBPerTurnAfter10: Number(perTurn.toFixed(2)), afterStopMiB: webMiB() }),
  );
} finally {
  await app?.close();
  await server.close();
}
