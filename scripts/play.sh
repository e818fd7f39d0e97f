#!/usr/bin/env bash
# Set-up, build, then play: a window where there is a display, otherwise the
# headless autoplay run.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the game and its resources: tests and benchmarks are the test command's.
bash scripts/build.sh quivra
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/quivra --chapter 1 "$@"
else
  echo "play: no display found, running headless"
  exec build/bin/quivra --headless --autoplay 1 "$@"
fi
