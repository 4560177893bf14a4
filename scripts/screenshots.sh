#!/usr/bin/env bash
# Builds the program, starts it in the private test session and writes PNGs of its main states
# in the dark and light theme, Chinese and English, for people to look at:
#   scripts/screenshots.sh [--out DIR] [STATE-PREFIX ...]
# DIR defaults to build/screenshots; prefixes pick states (e.g. "settings" for every section).
# The states are listed in ui/tests/screens.mjs, one small entry each.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
out=build/screenshots
if [[ "${1:-}" == "--out" ]]; then
  out=$2
  shift 2
fi
scripts/build.sh >/dev/null
out=$(realpath -m "$out")
rm -rf "$out"
tests/env/with-test-env.sh node tests/fullstack/screenshots.mjs "$out" "$@"
echo "screenshots in $out"
