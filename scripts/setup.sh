#!/usr/bin/env bash
# Installs every Debian package the game, its build and its tests need.
# This is the one place that lists them. Only missing packages are installed,
# and the package lists are refreshed only when something must be installed.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang-format clang libfuzzer-14-dev libclang-rt-14-dev
  # lint gates (scripts/lint.sh)
  clang-tidy-16 shellcheck
  # engine libraries
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libglm-dev
  libbox2d-dev librecast-dev libzip-dev zipcmp zipmerge ziptool zlib1g-dev libssl-dev nlohmann-json3-dev
  libcurl4-openssl-dev libasio-dev libsleef-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev unzip
  # fonts: Latin and CJK
  fonts-dejavu-core fonts-wqy-microhei
  # icons for currencies, item types, tabs and settings
  fonts-materialdesignicons-webfont
  # real-window checks: a virtual display with software GL
  xvfb xauth libgl1-mesa-dri libegl-mesa0 imagemagick xdotool
  # the balance chart (tools/balance)
  python3-matplotlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi
