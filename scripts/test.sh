#!/usr/bin/env bash
# Set-up, the lint gates, a build with warnings as errors (and the game once
# more in Release), then every test, and every suite once more, twice over in
# a shuffled order. Fuzzers get a short bounded run here (QV_FUZZ_SECONDS
# each); run scripts/fuzz.sh by hand for a long one.
# Then the persistence and combat suites under AddressSanitizer with
# UndefinedBehaviorSanitizer, and the saves under ThreadSanitizer: the whole
# suite under the sanitizers (scripts/sanitize.sh) does not fit CI's time on
# two cores, so run it by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Formatting first: a file that is not formatted fails the run at once; then
# the includes' layer rule. The other lint gates (shellcheck, clang-tidy)
# once the build has written its compile commands.
bash scripts/format.sh --check
bash scripts/check_includes.sh
QV_PRESET=werror bash scripts/build.sh
bash scripts/lint.sh
# Fuzz targets: a separate clang build with only the fuzz targets.
# The fuzz preset: clang, light optimisation with line tables.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
ctest --test-dir build-fuzz -L fuzz -j "$(nproc)" --output-on-failure
# The game binary in Release too (no tests): -O3 inlines across headers
# where -O2 does not, so a member template defined only in a .cpp file but
# called from an inline function of its header links in one build type and
# not in the other. About 340 objects: a few minutes on two cores.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$(nproc)" --target quivra
# Every test of the game, each in a process of its own.
ctest --preset default -j "$(nproc)"
# Then every suite in one process, twice over in a shuffled order: a test
# that leans on what another left behind fails here.
bash scripts/test_repeat.sh
# The sanitizer suites (their own build folders).
bash scripts/sanitize.sh quick
