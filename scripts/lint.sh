#!/usr/bin/env bash
# Checks without changing anything: ESLint and Prettier over ui/, clang-format over the C and C++
# sources, and that the page's base and service folders import nothing from a feature folder.
# Exits non-zero on any finding; scripts/format.sh mends what formatting finds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/source-files.sh

status=0
echo "-- eslint (ui/)"
(cd ui && lint/node_modules/.bin/eslint --max-warnings 0 --cache --cache-location node_modules/.cache/eslint/ .) || status=1
echo "-- prettier (ui/)"
(cd ui && node_modules/.bin/prettier --check --log-level warn .) || status=1
echo "-- clang-format (src/, tests/, bench/, fuzz/)"
cxx_sources | xargs -0 -r clang-format-14 --style=file --dry-run -Werror || status=1
echo "-- import layers (ui/src)"
node ui/lint/importLayers.mjs ui/src || status=1
node --test ui/lint/ >/dev/null || { echo "the import layer check's own tests fail: node --test ui/lint/"; status=1; }
exit $status
