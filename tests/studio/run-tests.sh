#!/usr/bin/env bash
# Runs the studio's browser tests: Playwright Test driving Debian's Chromium against the
# dotscreen command given. Installs the pinned packages from package-lock.json first when
# node_modules is missing.
#   run-tests.sh DOTSCREEN OUTPUT_DIR [playwright test arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dotscreen=${1:?usage: run-tests.sh DOTSCREEN OUTPUT_DIR [ARGS...]}
output=${2:?usage: run-tests.sh DOTSCREEN OUTPUT_DIR [ARGS...]}
shift 2
command -v node >/dev/null || { echo "node is not installed (Node.js 20 or later is needed)"; exit 1; }
chromium=${CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || { echo "no Chromium at $chromium (scripts/install-deps.sh installs it)"; exit 1; }
cd "$here"
if [ ! -d node_modules/@playwright/test ] || [ ! -d node_modules/pngjs ]; then
  npm ci --no-audit --no-fund
fi
mkdir -p "$output"
export DOTSCREEN="$dotscreen" STUDIO_OUTPUT="$output" CHROMIUM="$chromium"
exec npx playwright test "$@"
