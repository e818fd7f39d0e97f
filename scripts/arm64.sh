#!/usr/bin/env bash
# The phone's processor on the desktop: cross-builds the headless game for
# ARM64 into build-arm64/, runs its tests under qemu-aarch64-static, then
# plays the same chapters with the same seeds there and on the x86 build and
# checks that both tell the same outcome and simulated time. A save written
# by each build is read back by the other, and a replay recorded on x86-64
# plays under ARM64 to the same end. Exits 1 on any difference.
#
# Installs what is missing first: the cross toolchain, qemu-user-static and
# the arm64 development packages of the libraries the headless game links
# (Debian's multiarch; the arm64 architecture is enabled only when it must be).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
X86=${X86_BUILD:-build}
ARM=${ARM_BUILD:-build-arm64}
QEMU=qemu-aarch64-static
start=$(date +%s)

HOST_PACKAGES=(crossbuild-essential-arm64 qemu-user-static)
ARM_PACKAGES=(libbox2d-dev librecast-dev libzip-dev zlib1g-dev libssl-dev libcurl4-openssl-dev
              libsleef-dev libgtest-dev libgmock-dev)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
APT=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
if [ -n "$SUDO" ]; then APT=("$SUDO" "${APT[@]}"); fi

# --- what is missing -------------------------------------------------------
bash scripts/setup.sh
missing=()
for p in "${HOST_PACKAGES[@]}"; do installed "$p" || missing+=("$p"); done
for p in "${ARM_PACKAGES[@]}"; do installed "$p:arm64" || missing+=("$p:arm64"); done
if ((${#missing[@]})); then
  need_arch=0
  for p in "${missing[@]}"; do [[ $p == *:arm64 ]] && need_arch=1; done
  if ((need_arch)) && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "arm64: enabling the arm64 architecture for apt"
    $SUDO dpkg --add-architecture arm64
  fi
  echo "arm64: installing ${missing[*]}"
  "${APT[@]}" update -qq
  "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- Box2D without fused multiply-adds -------------------------------------
# GCC fuses a*b+c into one rounding by default on ARM64 (not on x86-64, which
# has no such instruction in its base set), and Debian's arm64 libbox2d is
# built that way: its physics then drifts from the x86-64 one in the last
# bits, and a run takes another path. The game itself is built with
# -ffp-contract=off; the ARM64 build links a Box2D built the same way from
# Debian's own source package of the very version installed.
B2=$ROOT/$ARM-deps/box2d
if ! find "$B2" -name box2dConfig.cmake 2>/dev/null | grep -q .; then
  ver=$(dpkg-query -W -f='${Version}' libbox2d-dev:arm64)
  src=$ROOT/$ARM-deps/src
  rm -rf "$src" && mkdir -p "$src"
  if ! (cd "$src" && apt-get source --download-only -qq "box2d=$ver") 2>/dev/null; then
    # Source packages need a deb-src entry: added beside the binary ones.
    echo "arm64: enabling Debian source packages for apt"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $SUDO tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    else
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        $SUDO tee /etc/apt/sources.list.d/debian-src.list >/dev/null
    fi
    "${APT[@]}" update -qq
    (cd "$src" && apt-get source --download-only -qq "box2d=$ver")
  fi
  (cd "$src" && dpkg-source -x --no-check box2d_*.dsc box2d >/dev/null)
  cmake -S "$src/box2d" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake" -DCMAKE_INSTALL_PREFIX="$B2" \
    -DCMAKE_CXX_FLAGS=-ffp-contract=off -DBUILD_SHARED_LIBS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_UNIT_TESTS=OFF >/dev/null
  cmake --build "$src/build" -j "$JOBS" >/dev/null
  cmake --install "$src/build" >/dev/null
fi
B2_DIR=$(dirname "$(find "$B2" -name box2dConfig.cmake | head -n 1)")
t_install=$(date +%s)

# --- both builds -----------------------------------------------------------
cmake --preset default >/dev/null
cmake --build --preset default -j "$JOBS" >/dev/null
cmake -S . -B "$ARM" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake" -DQV_HEADLESS_ONLY=ON -DQV_BENCH=OFF -Dbox2d_DIR="$B2_DIR" >/dev/null
cmake --build "$ARM" -j "$JOBS" >/dev/null
readelf -h "$ARM/bin/quivra" | grep -q AArch64 || { echo "arm64: $ARM/bin/quivra is not an ARM64 binary"; exit 1; }
t_build=$(date +%s)

# --- the headless tests under qemu -----------------------------------------
# The crash test kills a save loop within 25 ms of its start, a window sized
# for the desktop: under emulation the child's start alone takes longer, so
# no save ever completes there. It runs natively in CI.
# A few app tests run the emulated game several times and compare what the
# runs wrote; with every core busy their runs slow down enough to cross a
# second or a stamina tick. What fails in the parallel pass is run once more
# alone, and named.
if ! ctest --test-dir "$ARM" -j "$JOBS" --output-on-failure --timeout 900 \
  -E 'CrashTest\.KilledSaveLoop' >"$ARM/ctest.log" 2>&1; then
  grep -A 20 "tests passed" "$ARM/ctest.log" | grep -E "^\s+[0-9]+ - " || true
  echo "arm64: running the failed tests again, one at a time"
  if ! ctest --test-dir "$ARM" --rerun-failed --output-on-failure --timeout 900 \
    >"$ARM/ctest-rerun.log" 2>&1; then
    grep -A 20 "tests passed" "$ARM/ctest-rerun.log"
    echo "arm64: tests failed under qemu (all output in $ARM/ctest.log, $ARM/ctest-rerun.log)"
    exit 1
  fi
  grep "tests passed" "$ARM/ctest-rerun.log"
fi
grep "tests passed" "$ARM/ctest.log"
t_tests=$(date +%s)

# --- the same plays on both ------------------------------------------------
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Runs one build's game headless; prints its autoplay: outcome line without
# the wall-clock figures (wall= and the play's speed=), the one thing allowed
# to differ.
play() {  # play x86|arm CHAPTER SEED DATADIR
  local bin
  if [ "$1" = arm ]; then bin=("$QEMU" "$ARM/bin/quivra"); else bin=("$X86/bin/quivra"); fi
  "${bin[@]}" --headless --autoplay "$2" --seed "$3" --data-dir "$4" 2>&1 |
    grep -E '^autoplay: (win|fall|breaked|no progress|start-up|not enough|the chapter)' |
    sed -E 's/ wall=[0-9.]+//; s/ speed=[0-9.]+x//' || true
}
plays=("1 1" "1 2" "1 3" "1 4" "1 5" "2 1")
# Every play starts from one install: a profile the ARM64 build made on its
# first start, A/B group drawn (a draw that is random per install by design),
# so the x86 game loads a profile written on ARM64 and both start alike.
"$QEMU" "$ARM/bin/quivra" --headless --frames 60 --data-dir "$work/install" >/dev/null 2>&1 ||
  { echo "arm64: the ARM64 build could not make a profile"; exit 1; }
# Chapter 2 opens once chapter 1 is passed: its play starts from the profile
# the ARM64 build left after chapter 1 with seed 1.
for cs in "${plays[@]}"; do
  read -r ch seed <<<"$cs"
  from="$work/install"
  if [ "$ch" != 1 ]; then
    wait
    from="$work/arm-1-1"
    rm -rf "$work/from-1-1" && cp -r "$from" "$work/from-1-1" && from="$work/from-1-1"
    find "$from" -name '*.json' ! -name prefs.json -delete
  fi
  cp -r "$from" "$work/x86-$ch-$seed"
  cp -r "$from" "$work/arm-$ch-$seed"
  (play x86 "$ch" "$seed" "$work/x86-$ch-$seed" >"$work/x86-$ch-$seed.out") &
  (play arm "$ch" "$seed" "$work/arm-$ch-$seed" >"$work/arm-$ch-$seed.out") &
done
wait
for cs in "${plays[@]}"; do
  read -r ch seed <<<"$cs"
  x=$(cat "$work/x86-$ch-$seed.out")
  a=$(cat "$work/arm-$ch-$seed.out")
  if [ -n "$x" ] && [ "$x" = "$a" ]; then
    echo "arm64: chapter $ch seed $seed same: $x"
  else
    echo "arm64: chapter $ch seed $seed DIFFERS: x86 [$x] arm64 [$a]"
    fail=1
  fi
done
t_play=$(date +%s)

# --- saves cross over ------------------------------------------------------
# Every file each build wrote has the same bytes as the other build's from the
# same play, and every save record reads back on both builds, from both
# builds' files, as the same fields.
files() { (cd "$1" && find . -type f ! -name '*.json' | sort; cd "$1" && find . -name prefs.json); }
dump() {  # dump x86|arm FILE OUT
  if [ "$1" = arm ]; then "$QEMU" "$ARM/bin/quivra-save" dump "$2" >"$3"; else "$X86/bin/quivra-save" dump "$2" >"$3"; fi
}
nsaves=0
for cs in "${plays[@]}"; do
  read -r ch seed <<<"$cs"
  xd="$work/x86-$ch-$seed" ad="$work/arm-$ch-$seed"
  if [ "$(files "$xd")" != "$(files "$ad")" ] || [ -z "$(files "$xd")" ]; then
    echo "arm64: chapter $ch seed $seed: the builds wrote different sets of files"; fail=1; continue
  fi
  for f in $(files "$xd"); do
    if ! cmp -s "$xd/$f" "$ad/$f"; then
      echo "arm64: chapter $ch seed $seed: $f differs in its bytes"; fail=1
    fi
    [[ $f == *.bin ]] || continue
    nsaves=$((nsaves + 1))
    for reader in x86 arm; do
      for dir in "$xd" "$ad"; do
        if ! dump "$reader" "$dir/$f" "$dir/$f.$reader.json"; then
          echo "arm64: the $reader build cannot read $dir/$f"; fail=1
        fi
      done
    done
    for out in "$ad/$f.x86.json" "$xd/$f.arm.json" "$ad/$f.arm.json"; do
      if ! cmp -s "$xd/$f.x86.json" "$out"; then
        echo "arm64: chapter $ch seed $seed: $f reads back differently ($out)"; fail=1
      fi
    done
  done
done
echo "arm64: $nsaves save files read back alike on both builds"
t_saves=$(date +%s)

# --- replays cross over ------------------------------------------------------
# A run recorded on x86-64 (the bot's chapter 1, and the window run the window
# test recorded with real pointer input, when there is one) replays under the
# ARM64 build to the same closing lines: outcome, level, simulated time and the
# save records' digest. Recorded again there, quivra-replay diff tells whether
# the per-frame state digests agree too, or names the first frame they part at
# (shown, not failed: see the note it prints).
closing() { grep -E '^run: ' | tail -n 2; }
rm -rf "$work/rec-x86" && cp -r "$work/install" "$work/rec-x86"
"$X86/bin/quivra" --headless --autoplay 1 --seed 1 --data-dir "$work/rec-x86" \
  --record "$work/bot.qvr" >"$work/bot-x86.out" 2>&1 || true
replays=("$work/bot.qvr")
[ -f "$X86/screenshots/window_replay/window.qvr" ] &&
  cp "$X86/screenshots/window_replay/window.qvr" "$work/window.qvr" && replays+=("$work/window.qvr")
for rp in "${replays[@]}"; do
  name=$(basename "$rp" .qvr)
  x=$("$X86/bin/quivra" --headless --replay "$rp" 2>&1 | closing || true)
  a=$("$QEMU" "$ARM/bin/quivra" --headless --replay "$rp" --record "$work/$name-arm.qvr" 2>&1 |
    closing || true)
  if [ -n "$x" ] && [ "$x" = "$a" ]; then
    echo "arm64: the x86 replay $name.qvr ends alike under ARM64: $(echo "$x" | tr '\n' ' ')"
  else
    echo "arm64: the x86 replay $name.qvr ends OTHERWISE under ARM64: x86 [$x] arm64 [$a]"
    fail=1
  fi
  echo "arm64:   per frame: $("$X86/bin/quivra-replay" diff "$rp" "$work/$name-arm.qvr" | tail -n 1)"
done
end=$(date +%s)

echo "arm64: install $((t_install - start)) s, builds $((t_build - t_install)) s," \
  "tests under qemu $((t_tests - t_build)) s, plays $((t_play - t_tests)) s," \
  "saves $((t_saves - t_play)) s, replays $((end - t_saves)) s, total $((end - start)) s"
if ((fail)); then
  echo "arm64: the ARM64 build differs from the x86 one"
  exit 1
fi
echo "arm64: the ARM64 build plays and saves exactly as the x86 one"
