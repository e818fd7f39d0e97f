#!/usr/bin/env bash
# The game in a phone's browser: a WebAssembly build into build-web/.
#
#   bash scripts/web.sh              installs what is missing, builds the page
#                                    (build-web/index.html is the game)
#   bash scripts/web.sh serve [PORT] serves build-web/ on 127.0.0.1 (8080)
#   bash scripts/web.sh test         plays the page in headless Chromium in a
#                                    phone's viewport (screenshots in
#                                    build-web/screenshots/)
#
# The libraries are built for WebAssembly from Debian's source packages into
# build-web/deps/ (scripts/web/deps.sh; reused by later runs). The tables,
# layouts and sounds are made by the native tools (build/) and packed with
# the fonts into the page's data package. The page needs no special headers:
# any static file server serves it.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
OUT=$ROOT/build-web
JOBS=${JOBS:-$(nproc)}

case "${1:-build}" in
  serve)
    port=${2:-8080}
    [ -f "$OUT/index.html" ] || { echo "web: build the page first: bash scripts/web.sh"; exit 1; }
    echo "web: serving $OUT on http://127.0.0.1:$port/"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$OUT" "$port"
    ;;
  test)
    exec bash scripts/web/test.sh "${@:2}"
    ;;
  build) ;;
  *)
    echo "usage: bash scripts/web.sh [serve [PORT] | test]"
    exit 2
    ;;
esac

start=$(date +%s)
# --- what is missing: emscripten, the libraries, the native tools -----------
bash scripts/web/deps.sh
# shellcheck source=/dev/null
source "$OUT/env.sh"
t_deps=$(date +%s)

bash scripts/build.sh qv_resources
t_native=$(date +%s)

# --- the game for WebAssembly ----------------------------------------------
# Header-only libraries come from the machine's own packages.
for h in nlohmann glm; do
  [ -d "$QV_WEB_PREFIX/include/$h" ] || cp -r "/usr/include/$h" "$QV_WEB_PREFIX/include/"
done
emcmake cmake -S . -B "$OUT/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DQV_WEB_PREFIX="$QV_WEB_PREFIX" >"$OUT/game-configure.log" 2>&1 ||
  { tail -30 "$OUT/game-configure.log"; exit 1; }
cmake --build "$OUT/game" -j "$JOBS" --target quivra >"$OUT/game-build.log" 2>&1 ||
  { grep -E "error|Error" "$OUT/game-build.log" | head -40; exit 1; }
cp "$OUT/game/bin/quivra.js" "$OUT/game/bin/quivra.wasm" "$OUT/"
cp src/platform/web/page/index.html "$OUT/index.html"
t_game=$(date +%s)

# --- the data package: resources and fonts ---------------------------------
bash scripts/web/package.sh "$ROOT/build/res" "$OUT"
t_data=$(date +%s)

# --- what a phone downloads ------------------------------------------------
total=0
for f in index.html quivra.js quivra.wasm quivra.data quivra.data.js; do
  raw=$(stat -c %s "$OUT/$f")
  gz=$(gzip -9 -c "$OUT/$f" | wc -c)
  total=$((total + gz))
  printf 'web: %-16s %9d bytes, %9d gzip\n' "$f" "$raw" "$gz"
done
printf 'web: download %.2f MB with gzip (budget 12 MB)\n' "$(echo "$total / 1048576" | bc -l)"
echo "web: libraries $((t_deps - start)) s, native tools $((t_native - t_deps)) s," \
  "game $((t_game - t_native)) s, data $((t_data - t_game)) s, total $((t_data - start)) s"
if ((total > 12 * 1048576)); then
  echo "web: the page is over its 12 MB budget"
  exit 1
fi
echo "web: ready: bash scripts/web.sh serve, then open http://127.0.0.1:8080/"
