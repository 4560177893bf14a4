// Turns the reports of the benchmark harnesses into figures for scripts/bench.sh's summary:
//   node bench/import.mjs google FILE   Google Benchmark JSON (--benchmark_out), one figure per
//                                       benchmark from its repetitions
//   node bench/import.mjs vitest FILE   Vitest bench JSON (--outputJson), one figure per bench
import { readFileSync } from "node:fs";
import { figure, record } from "./lib/results.mjs";

const [kind, file] = process.argv.slice(2);
const report = JSON.parse(readFileSync(file, "utf8"));

// What each benchmark reports, and how the summary names it.
const GOOGLE = {
  BM_AudioChainRemote48kStereo: ["VAD chain, other party (48 kHz stereo), one core", "x real time", (b) => b.x_realtime],
  BM_AudioChainSelf48kMono: ["VAD chain, microphone (48 kHz mono), one core", "x real time", (b) => b.x_realtime],
  BM_VadFrame: ["one VAD frame (32 ms of audio)", "µs", (b) => b.real_time],
  BM_VadFrameSilence: ["one VAD frame of digital silence", "µs", (b) => b.real_time],
  BM_VadFramePaced: ["one VAD frame, one every 32 ms (as while listening)", "µs", (b) => b.real_time],
  BM_AudioChainSilencePaced: ["VAD chain, other party, silence at real-time pace", "% core", (b) => b.core_pct],
};

if (kind === "google") {
  for (const [name, [label, unit, value]] of Object.entries(GOOGLE)) {
    const runs = report.benchmarks.filter((b) => b.run_name.split("/")[0] === name && b.run_type === "iteration");
    if (runs.length) figure(label, unit, runs.map(value));
  }
} else if (kind === "vitest") {
  for (const bench of report.files.flatMap((f) => f.groups.flatMap((g) => g.benchmarks))) {
    const goal = bench.name === "retrieve @10000" ? "<= 5" : undefined;
    record({ name: `knowledge ${bench.name} entries`, unit: "ms", median: bench.median, min: bench.min, max: bench.max, runs: bench.sampleCount, ...(goal ? { goal } : {}) });
  }
} else {
  throw new Error(`unknown report kind ${kind}`);
}
