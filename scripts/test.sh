#!/usr/bin/env bash
# Set-up, lint, build and every test: C++ unit and integration tests (ctest), the page's unit tests
# (Vitest), a short run of every fuzzing harness (fuzz/), browser tests of the built page
# (Chromium) and full-stack tests of the real program (WebKitWebDriver), the latter inside a
# private desktop session (Xvfb, D-Bus, Secret Service, PulseAudio); then the capture tests once
# more on PipeWire's pulse server.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh

echo "== lint and layout (scripts/format.sh mends layout findings)"
scripts/lint.sh

scripts/build.sh

echo "== page: type check and unit tests"
(cd ui && npx tsc --noEmit && npx tsc --noEmit -p tsconfig.node.json && npx vitest run)

echo "== fuzzing harnesses, 15 s each"
scripts/fuzz.sh --seconds 15 --jobs "$(nproc)"

# A test that leaves a process behind holding its output open keeps its runner waiting: the
# browser and full-stack layers end after a fixed time instead (each takes ~1-3 minutes).
within() {
  local minutes=$1
  shift
  timeout --kill-after=10s "${minutes}m" "$@" || {
    local status=$?
    [ "$status" = 124 ] || [ "$status" = 137 ] && echo "!! '$*' did not end within $minutes minutes" >&2
    return "$status"
  }
}
export -f within

echo "== native, browser and full-stack tests"
tests/env/with-test-env.sh bash -c '
  set -e
  ctest --test-dir build --output-on-failure -j4 --timeout 300
  (cd ui && within 10 npm run --silent test:browser)
  within 20 node --test --test-concurrency=1 tests/fullstack/
'

echo "== capture on PipeWire"
ZORV_SOUND_SERVER=pipewire tests/env/with-test-env.sh bash -c '
  set -e
  ctest --test-dir build --output-on-failure -R "^capture\.integration\." --timeout 300
  within 5 node --test tests/fullstack/capture.test.mjs
'
