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
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { startApp, newProfile } from "../tests/fullstack/harness.mjs";
import { startFakeServer, sendJson, sendSse } from "../ui/tests/fakes/httpServer.mjs";

const turns = Number(process.argv[2] ?? 5);
const QUESTION = "What is your greatest strength?";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = await startFakeServer();
server.on("POST", "/openai/v1/audio/transcriptions", (req, res) => sendJson(res, 200, { text: QUESTION }));
server.on("POST", "/openai/v1/chat/completions", (req, res) =>
  sendSse(res, [
    { choices: [{ index: 0, delta: { content: JSON.stringify({ is_question: true, type: "behavioral", question: QUESTION }) } }] },
    "[DONE]",
  ]),
);

const profile = newProfile();
const dataDir = path.join(profile, "data", "com.zorv.ai");
mkdirSync(dataDir, { recursive: true });
writeFileSync(
  path.join(dataDir, "settings.json"),
  JSON.stringify({
    migratedFromV0: true,
    settings: { provider: "groq", model: "qwen/qwen3.8-27b", whisperProvider: "groq", whisperLanguage: "en", autoAsk: false },
  }),
);
const app = await startApp({ profile, settings: { providers: { groq: server.url } } });

try {
  await app.invoke("set_secret", { name: "groq", value: "gsk-bench" });
  await app.run(() => {
    setTimeout(() => location.reload(), 0);
    return true;
  });
  await sleep(300);
  await app.waitFor(() => {
    const b = document.querySelector('[data-testid="live-toggle"]');
    return b && !b.disabled;
  });
  await app.run(() => document.querySelector('[data-testid="live-toggle"]').click());
  await app.waitFor(() => document.querySelector('[data-testid="live-status"]')?.dataset.listening === "true");
  await sleep(1500);

  const raw = path.join(tmpdir(), `zorv-bench-${process.pid}-raw.wav`);
  const wav = path.join(tmpdir(), `zorv-bench-${process.pid}.wav`);
  execFileSync("espeak-ng", ["-v", "en-us", "-s", "160", "-w", raw, QUESTION]);
  execFileSync("sox", [raw, wav, "reverse", "silence", "1", "0.01", "0.1%", "reverse"]);

  const metricsDir = path.join(app.dataHome, "com.zorv.ai", "metrics");
  const lines = () =>
    existsSync(metricsDir)
      ? readdirSync(metricsDir).flatMap((f) => readFileSync(path.join(metricsDir, f), "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l)))
      : [];

  const rows = [];
  for (let i = 0; i < turns; i++) {
    execFileSync("paplay", ["--device=speakers", wav]);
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
  await app.close();
  await server.close();
}
