#!/usr/bin/env bash
# Set-up, build, then play: a window where there is a display, otherwise the
# headless autoplay run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/quivra --chapter 1 "$@"
else
  echo "play: no display found, running headless"
  exec build/bin/quivra --headless --autoplay 1 "$@"
fi
