#!/usr/bin/env bash
# Installs what building and testing need on Debian 12: the Debian packages of
# scripts/apt-packages.txt (only when some are missing) and the npm packages of ui/, ui/lint/ and deps/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t wanted < <(grep -v '^\s*#' scripts/apt-packages.txt | grep -v '^\s*$')
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
command -v node >/dev/null || missing+=(nodejs npm)
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages, exactly as locked. The ONNX Runtime package's install script would try to
# download extra libraries; the one library we use ships inside the package itself.
install_npm() {
  local dir=$1
  shift
  if [[ ! -d "$dir/node_modules" || "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]]; then
    (cd "$dir" && npm ci --no-audit --no-fund "$@")
  fi
}
install_npm deps --ignore-scripts
install_npm ui
# ESLint with the classic TypeScript compiler it needs, apart from the page's own TypeScript.
install_npm ui/lint
