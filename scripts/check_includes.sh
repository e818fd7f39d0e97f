#!/usr/bin/env bash
# The layer rule: a file under src/ includes game headers ("X/...") of its
# own layer or of a layer below it, never of one above. The layers, lowest
# first, in the order src/CMakeLists.txt builds them:
#   platform, shell (with the byte codec, shell/bytestream), services, ui,
#   persist, combat, skills, battle, progression, economy, store, app
# Lists every include that reaches up and fails; runs beside the format check.
set -euo pipefail
cd "$(dirname "$0")/.."
# One awk pass over every file: a path's layer is the longest layer name it
# starts with. The awk program is in single quotes on purpose.
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h')
# shellcheck disable=SC2016
awk -v layers="platform shell services ui persist combat skills battle progression economy store app" '
function rank(p,   i, best, len) {
  best = -1; len = 0
  for (i = 1; i <= nl; i++)
    if (index(p, L[i] "/") == 1 && length(L[i]) > len) { best = i; len = length(L[i]) }
  return best
}
BEGIN { nl = split(layers, L, " ") }
FNR == 1 { files++; own = rank(substr(FILENAME, 5)) }
own > 0 && /^#include "/ {
  inc = $0; sub(/^#include "/, "", inc); sub(/".*$/, "", inc)
  r = rank(inc)
  if (r > own) {
    printf "includes: %s:%d includes \"%s\" of %s, above %s\n", FILENAME, FNR, inc, L[r], L[own]
    bad = 1
  }
}
END {
  if (bad) { print "includes: a layer reaches up (see above)"; exit 1 }
  printf "includes: %d files keep to their layers\n", files
}' "${files[@]}"
