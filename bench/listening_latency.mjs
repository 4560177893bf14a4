// Listening latency of the real program under the test session:
//   tests/env/with-test-env.sh node bench/listening_latency.mjs [turns]
// Plays a spoken question (espeak-ng, trailing silence trimmed) into the default sink and times,
// per committed turn, from the end of the played speech to the commit, split into
//   segment:  end of speech -> the last segment of the turn reached the page (capture, VAD, event)
//   stt:      that segment -> its transcript arrived (fake provider that answers at once)
//   detector: last transcript -> commit (the turn detector's wait after the pause)
// from the turn's metrics line (t1, t2, t4). Automatic answering is off, so each line is
// written at the commit.
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import path from "node:path";
import {
  QUESTION,
  sleep,
  fakeProvider,
  openListeningApp,
  startListening,
  isListening,
  speak,
  play,
  metricsLines,
} from "../tests/fullstack/listening_app.mjs";

const turns = Number(process.argv[2] ?? 5);

const server = await fakeProvider({
  transcripts: () => QUESTION,
  verdict: { is_question: true, type: "behavioral", question: QUESTION },
});
let app;

try {
  app = await openListeningApp({
    server,
    settings: { provider: "groq", model: "qwen/qwen3.8-27b", whisperProvider: "groq", whisperLanguage: "en", autoAsk: false },
  });
  await startListening(app);
  const until = Date.now() + 10000;
  while (!(await isListening(app))) {
    if (Date.now() > until) throw new Error("listening did not start");
    await sleep(100);
  }
  await sleep(1500);

  const raw = path.join(tmpdir(), `zorv-bench-${process.pid}-raw.wav`);
  const wav = path.join(tmpdir(), `zorv-bench-${process.pid}.wav`);
  speak(QUESTION, raw);
  execFileSync("sox", [raw, wav, "reverse", "silence", "1", "0.01", "0.1%", "reverse"]);

  const lines = () => metricsLines(app).map((line) => line.record);

  const rows = [];
  for (let i = 0; i < turns; i++) {
    play(wav);
    const speechEnd = Date.now();
    const until = Date.now() + 15000;
    while (lines().length <= i && Date.now() < until) await sleep(20);
    const m = lines()[i];
    if (!m) throw new Error(`turn ${i + 1} was not committed within 15 s`);
    rows.push({
      turn: m.turnId,
      segmentMs: m.t1 - speechEnd,
      sttMs: m.t2 - m.t1,
      detectorMs: m.t4 - m.t2,
      totalMs: m.t4 - speechEnd,
      vadSpeechEndMs: m.t0 - speechEnd,
      reason: m.commitReason,
    });
    // Past the detector's reopen window, so the next question is a turn of its own.
    await sleep(2500);
  }
  console.table(rows);
  const median = (key) => {
    const xs = rows.map((r) => r[key]).sort((a, b) => a - b);
    const mid = Math.floor(xs.length / 2);
    return xs.length % 2 ? xs[mid] : (xs[mid - 1] + xs[mid]) / 2;
  };
  console.log(
    `median end of speech -> committed turn: ${median("totalMs")} ms ` +
      `(segment ${median("segmentMs")} ms, transcription ${median("sttMs")} ms, detector wait ${median("detectorMs")} ms)`,
  );
} finally {
  await app?.close();
  await server.close();
}
