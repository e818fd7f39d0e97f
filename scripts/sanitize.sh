#!/usr/bin/env bash
# The test suite under the sanitizers, each in its own build folder:
#   build-asan/  AddressSanitizer with UndefinedBehaviorSanitizer: the suite
#   build-tsan/  ThreadSanitizer: the saves and their background thread,
#                the fork-based crash test included
#   scripts/sanitize.sh [all|quick]
# "quick" (what CI runs) keeps the suites that exercise memory and the save
# thread: persistence and combat (actors, buffs and their lifetimes) under
# ASan+UBSan, the saves under TSan; the other suites, skills included, only
# under "all", by hand. Any report fails the run.
# Suppressions: only leaks inside third-party libraries (scripts/sanitize/
# lsan.supp); the window tests run the game on a virtual display whose GL
# driver and D-Bus client leak, so leak checks are off for them.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-all}"
jobs="${QV_SANITIZE_JOBS:-$(nproc)}"
supp="$PWD/scripts/sanitize"

configure() {  # dir, flags
  # Build type None: only the flags below (line tables for the reports),
  # which keeps these builds cheap.
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$2" -DCMAKE_CXX_FLAGS="$2" >/dev/null
}

# AddressSanitizer builds unoptimised (a third cheaper to compile, and its
# tests still take seconds); ThreadSanitizer keeps -O1, which it needs to run
# the save thread's tests at a useful speed.
common="-g1 -fno-omit-frame-pointer"
configure build-asan "-O0 -fsanitize=address,undefined -fno-sanitize-recover=all $common"
configure build-tsan "-O1 -fsanitize=thread $common"

if [ "$mode" = quick ]; then
  asan_targets=(qv_tests_persist qv_tests_combat)
  asan_tests='^(persist|combat)$'
else
  asan_targets=(all)
  asan_tests=''
fi
cmake --build build-asan --target "${asan_targets[@]}" -j "$jobs"
cmake --build build-tsan --target qv_tests_persist -j "$jobs"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests that run the game keep their data folders under the test temp folder:
# a private one, so that other runs on the machine cannot share them.
TEST_TMPDIR="$(mktemp -d)/"
export TEST_TMPDIR
trap 'rm -rf "$TEST_TMPDIR"' EXIT
asan_base="abort_on_error=1:strict_init_order=1:detect_stack_use_after_return=1"
status=0

# Labels of the suites: each test binary's tests carry its subsystem name
# (see cmake/Modules.cmake); without labels every test but the window ones.
if [ -n "$asan_tests" ]; then
  ASAN_OPTIONS="$asan_base" LSAN_OPTIONS="suppressions=$supp/lsan.supp" \
    ctest --test-dir build-asan -L "$asan_tests" -j "$jobs" --output-on-failure || status=1
else
  ASAN_OPTIONS="$asan_base" LSAN_OPTIONS="suppressions=$supp/lsan.supp" \
    ctest --test-dir build-asan -E '^Window\.' -j "$jobs" --output-on-failure || status=1
  ASAN_OPTIONS="$asan_base:detect_leaks=0" \
    ctest --test-dir build-asan -R '^Window\.' -j "$jobs" --output-on-failure || status=1
fi

# The crash test forks a child that keeps saving until it is killed: the
# child must be allowed to start threads after the fork.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0" \
  ctest --test-dir build-tsan -L '^persist$' -j "$jobs" --output-on-failure || status=1

exit $status
