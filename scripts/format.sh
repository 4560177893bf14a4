#!/usr/bin/env bash
# Rewrites the sources into their agreed layout: Prettier over ui/, clang-format over the C and C++
# sources, then ESLint's safe fixes over ui/. scripts/lint.sh checks the same without writing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/source-files.sh

(cd ui && node_modules/.bin/prettier --write --log-level warn .)
cxx_sources | xargs -0 -r clang-format-14 --style=file -i
# ESLint's fixes may leave lines Prettier would wrap differently, so Prettier has the last word.
(cd ui && lint/node_modules/.bin/eslint --fix --fix-type problem,suggestion,layout --cache --cache-location node_modules/.cache/eslint/ . || true)
(cd ui && node_modules/.bin/prettier --write --log-level warn .)
