#!/usr/bin/env bash
# Configures and builds into build/ (binaries in build/bin/): everything, or
# only the targets named (for example: bash scripts/build.sh quivra).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
if (($#)); then
  cmake --build --preset default -j "$(nproc)" --target "$@"
else
  cmake --build --preset default -j "$(nproc)"
fi
