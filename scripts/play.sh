#!/usr/bin/env bash
# Set-up, build, then play: the game in a window as a player meets it (the
# main menu) where there is a display, otherwise the headless autoplay run.
# Extra arguments go to the game (--chapter N goes straight into a chapter).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the game and its resources: tests and benchmarks are the test command's.
bash scripts/build.sh quivra
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/quivra "$@"
else
  echo "play: no display found, running headless"
  exec build/bin/quivra --headless --autoplay 1 "$@"
fi
