#!/usr/bin/env bash
# Builds the program and runs its benchmarks, then prints every figure as one table (medians,
# min-max over the runs, and the bare WebKitGTK window's figure with the ratio where there is one).
#   scripts/bench.sh          everything but the soak (about 6 minutes once built)
#   scripts/bench.sh soak [M] the long-session soak alone, M minutes (default 30)
#   scripts/bench.sh soak M silence   the same, listening to silence (nothing said)
# ZORV_BENCH_CPUS (default 2-5) pins the runs to those cores; the VAD chain uses the first one.
# What each figure means: README.md, "Benchmarks".
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh >/dev/null
scripts/build.sh

cpus=${ZORV_BENCH_CPUS:-2-5}
first_cpu=${cpus%%[-,]*}
out=$(mktemp -d /tmp/zorv-bench.XXXXXX)
export ZORV_BENCH_RESULTS="$out/figures.jsonl"
: >"$ZORV_BENCH_RESULTS"
echo "== load before: $(cut -d' ' -f1-3 /proc/loadavg); results in $out"

if [[ "${1:-}" == soak ]]; then
  tests/env/with-test-env.sh taskset -c "$cpus" node bench/soak.mjs "${2:-30}" ${3:+"$3"}
else
  echo "== VAD chain"
  taskset -c "$first_cpu" build/bench/zorv_audio_bench --benchmark_repetitions=5 \
    --benchmark_out="$out/audio.json" --benchmark_out_format=json >/dev/null
  node bench/import.mjs google "$out/audio.json"

  echo "== knowledge retrieval"
  (cd ui && taskset -c "$first_cpu" npx vitest bench --run src/knowledge/retrieval.bench.ts \
    --outputJson "$out/retrieval.json" >/dev/null)
  node bench/import.mjs vitest "$out/retrieval.json"

  echo "== the real program"
  tests/env/with-test-env.sh taskset -c "$cpus" bash -c '
    set -e
    node bench/startup.mjs 9 # more pairs than the rest: two of its ratios sit close to their goals
    node bench/latency.mjs 8
    node bench/silence_cpu.mjs 3
    node bench/session_list.mjs 15
  ' 2>"$out/program.log" || { tail -40 "$out/program.log"; exit 1; }
fi

echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/summary.mjs "$ZORV_BENCH_RESULTS"
