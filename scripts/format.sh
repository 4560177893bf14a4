#!/usr/bin/env bash
# Rewrites the sources into their agreed layout: Prettier over ui/, clang-format over the C and C++
# sources, then ESLint's safe fixes over ui/. scripts/lint.sh checks the same without writing.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/source-files.sh

(cd ui && node_modules/.bin/prettier --write --log-level warn .)
cxx_sources | xargs -0 -r clang-format-14 --style=file -i
# ESLint's own fixes (never its suggestions, which may change behaviour); findings it cannot fix
# are listed for a person. Prettier then has the last word on the lines the fixes touched.
(cd ui && lint/node_modules/.bin/eslint --fix --cache --cache-location node_modules/.cache/eslint/ .) ||
  echo "ESLint findings above need a hand; scripts/lint.sh lists them again"
(cd ui && node_modules/.bin/prettier --write --log-level warn .)
