#!/usr/bin/env bash
# Configures and builds into build/ (binaries in build/bin/): everything, or
# only the targets named (for example: bash scripts/build.sh quivra).
# QV_PRESET=werror builds the same folder with warnings as errors (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${QV_PRESET:-default}
bash scripts/setup.sh
cmake --preset "$preset" >/dev/null
if (($#)); then
  cmake --build --preset "$preset" -j "$(nproc)" --target "$@"
else
  cmake --build --preset "$preset" -j "$(nproc)"
fi
