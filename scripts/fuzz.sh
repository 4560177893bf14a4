#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (clang, address + undefined sanitizers) into build-fuzz/
# and runs each for a while, several at once.
#   scripts/fuzz.sh [--seconds N] [--jobs J] [HARNESS...]     (default: 60 s each, every harness)
# Each harness starts from its seeds in fuzz/corpus/NAME and keeps what it learns in
# build-fuzz/corpus/NAME; an input that breaks a check lands in build-fuzz/findings/NAME/ and the
# script fails. Replay one: build-fuzz/NAME build-fuzz/findings/NAME/crash-...
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=60
jobs=$(( $(nproc) / 2 ))
names=()
while (($#)); do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
((jobs >= 1)) || jobs=1
if ((${#names[@]} == 0)); then
  for dir in fuzz/corpus/*/; do names+=("$(basename "$dir")"); done
fi

cmake -S fuzz -B build-fuzz -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${names[@]}" >/dev/null

# Prints one block per harness, so harnesses running side by side do not mix their lines.
run_one() {
  local name=$1
  local findings=build-fuzz/findings/$name log=build-fuzz/logs/$name.log
  mkdir -p "build-fuzz/corpus/$name" "$findings" build-fuzz/logs
  rm -f "$findings"/*
  # -timeout: one input taking longer is a finding too (a runaway loop or a quadratic path).
  if build-fuzz/"$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
      -artifact_prefix="$findings/" -print_final_stats=1 \
      "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    echo "fuzz $name: $(grep -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz $name: FINDING ($log)
$(grep -E 'fuzz check failed|ERROR: |runtime error' "$log" | head -4 | sed 's/^/  /')
$(ls "$findings" | sed "s|^|  $findings/|")"
    return 1
  fi
}

failed=0
running=0
for name in "${names[@]}"; do
  if ((running >= jobs)); then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
