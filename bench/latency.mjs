// Latency of the live loop in the real program, against a fake provider with fixed latencies
// (transcription 300 ms, classifier 250 ms, first answer token 300 ms, then a line per 100 ms):
//   tests/env/with-test-env.sh node bench/latency.mjs [turns]
// Plays a spoken question (espeak-ng, trailing silence trimmed) into the default sink; the end of
// speech is when paplay has drained it into the sink. Per turn, from the turn's metrics line:
//   segment:      end of speech -> the turn's last segment reached the page (t1)
//   transcription: that segment -> its transcript arrived (t2)
//   classifier:   transcript -> the verdict (t3)
//   commit:       end of speech -> the turn committed (t4)
//   first token:  end of speech -> the first answer text visible in the page (t5)
// With automatic answers on, the answer starts speculatively when the transcript arrives.
// Beside them, the segmenter alone (build/bench/zorv-segment-close): the same question fed
// straight into the other party's segmenter at 16 places within a frame, from the end of speech
// to the segment's close in audio time: the share of "segment" that no capture or delivery takes.
import { execFileSync } from "node:child_process";
import path from "node:path";
import { repoRoot } from "../tests/fullstack/harness.mjs";
import { QUESTION, QUESTION_VERDICT, interviewSettings, fakeProvider, openListeningApp, play, metricsLines } from "../tests/fullstack/listening_app.mjs";
import { FLOOR_MS, LATENCY, listen, spokenQuestion } from "./lib/live.mjs";
import { figure, printFigures, sleep } from "./lib/results.mjs";

const turns = Number(process.argv[2] ?? 8);

const server = await fakeProvider({
  transcripts: () => QUESTION,
  verdict: QUESTION_VERDICT,
  latency: LATENCY,
});
let app;
try {
  app = await openListeningApp({ server, settings: interviewSettings() });
  await listen(app);
  const wav = spokenQuestion();
  const raw = wav.replace(/\.wav$/, ".f32");
  execFileSync("sox", [wav, "-r", "48000", "-c", "2", "-t", "f32", raw]);
  const { closeMs } = JSON.parse(execFileSync(path.join(repoRoot, "build/bench/zorv-segment-close"), [raw]).toString());

  const answered = () => metricsLines(app).map((l) => l.record).filter((m) => m.outcome === "answered" && m.t5);
  const rows = [];
  for (let i = 0; i < turns; i++) {
    play(wav);
    const speechEnd = Date.now();
    const until = Date.now() + 20000;
    while (answered().length <= i && Date.now() < until) await sleep(20);
    const m = answered()[i];
    if (!m) throw new Error(`turn ${i + 1} was not answered within 20 s: ${JSON.stringify(metricsLines(app))}`);
    rows.push({
      segment: m.t1 - speechEnd,
      transcription: m.t2 - m.t1,
      classifier: m.t3 - m.t2,
      commit: m.t4 - speechEnd,
      firstToken: m.t5 - speechEnd,
      speculationUsed: m.speculationUsed,
    });
    // Past the detector's reopen window and the end of the answer, so each question is a turn.
    await sleep(3000);
  }
  console.table(rows);
  const col = (key) => rows.map((r) => r[key]);
  printFigures([
    figure("end of speech -> segment at the page", "ms", col("segment")),
    figure("  the segmenter alone, same audio (audio time)", "ms", closeMs),
    figure("end of question -> first answer token", "ms", col("firstToken"), { goal: `<= ${FLOOR_MS + 30} (floor ${FLOOR_MS})` }),
    figure("  of which: segment -> transcript", "ms", col("transcription")),
    figure("  of which: transcript -> verdict", "ms", col("classifier")),
    figure("  end of question -> commit", "ms", col("commit")),
  ]);
} finally {
  await app?.close();
  await server.close();
}
