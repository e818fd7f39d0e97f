#!/usr/bin/env bash
# Runs every test binary of a build once more in its own process, in a
# shuffled order and twice over (--gtest_shuffle --gtest_repeat=2): a test
# that leans on state an earlier test left behind, or that leaves state a
# second run trips over, fails here. CI runs it after the ordinary pass (which
# gives every test a process of its own); the whole of it costs about a
# minute of processor time.
# Left out (QV_REPEAT_SKIP, a GoogleTest negative filter): the window tests
# and the every-chapter sweep, which only start built programs (in a window
# server of their own), hold nothing in the test process and are the
# slowest; the ordinary pass runs them.
# Binaries run side by side, JOBS at a time (default: the processor count).
# The order is shuffled from a fixed seed (QV_SHUFFLE_SEED, the second round
# takes the next seed) so that a failure here comes back on the next run; give
# another seed to try another order.
#   bash scripts/test_repeat.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
jobs=${JOBS:-$(nproc)}
skip=${QV_REPEAT_SKIP:-Window*:EveryChapter.*}
seed=${QV_SHUFFLE_SEED:-32}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
mapfile -t bins < <(find "$dir/bin" -maxdepth 1 -name 'qv_tests_*' -type f -perm -u+x | sort)
if ((${#bins[@]} == 0)); then
  echo "repeat: no test binaries in $dir/bin"
  exit 1
fi
start=$(date +%s)
# The single quotes are meant: sh expands $1 to $4, not this script.
# shellcheck disable=SC2016
printf '%s\n' "${bins[@]}" |
  xargs -P "$jobs" -I{} sh -c \
    '"$1" --gtest_shuffle --gtest_random_seed="$3" --gtest_repeat=2 --gtest_brief=1 --gtest_filter="-$4" >"$2/$(basename "$1").log" 2>&1 || echo "$1" >>"$2/failed"' \
    _ {} "$logs" "$seed" "$skip"
if [ -s "$logs/failed" ]; then
  while read -r b; do
    echo "repeat: $(basename "$b") failed run twice in a shuffled order (seed $seed):"
    log="$logs/$(basename "$b").log"
    grep -E '^\[  FAILED  \]|Failure|nobody expected|random seed' "$log" | head -40 | sed 's/^/  /'
    # A crash prints no verdict: the last lines say where it stopped.
    grep -q '^\[  FAILED  \]' "$log" || tail -n 5 "$log" | sed 's/^/  /'
  done <"$logs/failed"
  exit 1
fi
echo "repeat: ${#bins[@]} test binaries pass twice in a shuffled order ($(($(date +%s) - start)) s)"
