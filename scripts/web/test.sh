#!/usr/bin/env bash
# Plays the built page in Debian's Chromium, headless, in a phone's viewport
# (390x844, device pixel ratio 3, touch), driven through the DevTools
# protocol by puppeteer-core (from the npm registry, into build-web/node/):
# start-up, a touch drag in chapter 1, the settlement, a reload that keeps
# the profile, the bot's runs beside the native game's, and the figures.
# Screenshots go to build-web/screenshots/. By hand, like scripts/arm64.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
OUT=$ROOT/build-web
[ -f "$OUT/index.html" ] || { echo "web test: build the page first: bash scripts/web.sh"; exit 1; }
bash scripts/build.sh quivra quivra-save >/dev/null

# shellcheck source=scripts/web/need.sh
source scripts/web/need.sh
need chromium curl
command -v node >/dev/null || need nodejs
command -v npm >/dev/null || need npm
if [ ! -d "$OUT/test-node/node_modules/puppeteer-core" ]; then
  echo "web test: installing puppeteer-core"
  (mkdir -p "$OUT/test-node" && cd "$OUT/test-node" && npm install --no-audit --no-fund --silent puppeteer-core@26 >/dev/null)
fi

# A plain static file server, as a player's host would be.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$OUT" "$port" >"$OUT/serve.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/index.html" >/dev/null && break
  sleep 0.1
done

mkdir -p "$OUT/screenshots"
NODE_PATH="$OUT/test-node/node_modules" node scripts/web/test.cjs "http://127.0.0.1:$port/" "$OUT" "$ROOT/build/bin"
