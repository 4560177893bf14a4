// The live-loop set-up shared by the latency, silence and soak benchmarks: fixed provider
// latencies, the spoken question as a WAV file, and starting to listen.
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import path from "node:path";
import { QUESTION, QUESTION_VERDICT, fakeProvider, speak, startListening, isListening } from "../../tests/fullstack/listening_app.mjs";

export const LATENCY = { transcriptionMs: 300, classifierMs: 250, firstTokenMs: 300, pieceMs: 100 };
/** Short latencies for the memory programs, where only the number of turns counts. */
export const QUICK_LATENCY = { transcriptionMs: 50, classifierMs: 50, firstTokenMs: 100, pieceMs: 60 };

/** Each answer request gets its own number in its first line, so the page shows which one it is. */
export const numberedAnswer = (request) =>
  Array.from({ length: 8 }, (_, i) => `- ${i ? `Point ${i + 1}` : `Answer ${request}`}: I kept the release on time by cutting scope early`).join("\n");

/** The fake Groq of the live benchmarks: every segment is heard as the question, judged one and answered in 8 numbered lines. */
export const questionProvider = (latency) =>
  fakeProvider({ transcripts: () => QUESTION, verdict: QUESTION_VERDICT, answer: numberedAnswer, latency });

// Silence that closes a segment (10 frames of 32 ms), transcription, first token, and the one
// more piece an English question's answer is held back for while its language is checked.
export const FLOOR_MS = 320 + LATENCY.transcriptionMs + LATENCY.firstTokenMs + LATENCY.pieceMs;

/** The question spoken by espeak-ng without trailing silence, so paplay's exit is its end. */
export function spokenQuestion() {
  const raw = path.join(tmpdir(), `zorv-bench-${process.pid}-raw.wav`);
  const wav = path.join(tmpdir(), `zorv-bench-${process.pid}.wav`);
  speak(QUESTION, raw);
  execFileSync("sox", [raw, wav, "reverse", "silence", "1", "0.01", "0.1%", "reverse"]);
  return wav;
}

/** Starts listening and waits until capture runs and has settled. */
export async function listen(app) {
  await startListening(app);
  const until = Date.now() + 10000;
  while (!(await isListening(app))) {
    if (Date.now() > until) throw new Error("listening did not start");
    await new Promise((r) => setTimeout(r, 100));
  }
  await new Promise((r) => setTimeout(r, 1500));
}
