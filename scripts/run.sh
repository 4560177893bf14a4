#!/usr/bin/env bash
# Set-up, build and start: the one command a user needs on a fresh Debian 12 desktop.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
scripts/build.sh
exec build/zorv-ai "$@"
