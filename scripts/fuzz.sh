#!/usr/bin/env bash
# Long fuzzing by hand: builds the fuzz targets (clang, build-fuzz/) and runs
# each for SECONDS (default 600) in parallel, keeping the corpus in
# build-fuzz/fuzz-corpus/<target>/. Crash inputs land in build-fuzz/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# QV_FUZZ_FORK=N runs each target in N worker processes (libFuzzer's -fork),
# sharing one corpus: the profile target, for one, makes about 5,000 runs a
# second on one core.
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-600}"
shift || true
# The fuzz preset: clang, light optimisation with line tables.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for t in build-fuzz/bin/fuzz_*; do targets+=("$(basename "$t")"); done
fi
fork=()
if [ "${QV_FUZZ_FORK:-1}" -gt 1 ]; then fork=("-fork=$QV_FUZZ_FORK"); fi
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/fuzz-corpus/$t"
  seeds=()
  [ -d "fuzz/seeds/$t" ] && seeds=("fuzz/seeds/$t")
  echo "fuzz: $t for ${secs}s"
  (cd build-fuzz && "bin/$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 \
     "${fork[@]}" -print_final_stats=1 "fuzz-corpus/$t" "${seeds[@]/#/../}" >"fuzz-$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${targets[$i]} ok"
  else
    echo "fuzz: ${targets[$i]} FAILED, see build-fuzz/fuzz-${targets[$i]}.log"
    status=1
  fi
done
exit $status
