#!/usr/bin/env bash
# The libraries of the browser build: installs what is missing (Debian's
# Emscripten, the tools to unpack and build Debian's source packages, Node's
# acorn module for emcc's optimiser), then builds every library the game links
# for WebAssembly from Debian 12's own source packages into one prefix,
# build-web/deps/prefix, that later runs reuse: a library whose marker is in
# build-web/deps/stamps/ is not built again.
#
# Writes build-web/env.sh, which the page's build sources before it calls emcc.
# Nothing is written outside build-web/ but the packages apt installs: the
# source packages come through an apt configuration of this build's own (its
# own deb-src list, package lists and cache under build-web/apt/), so the
# machine's sources stay as they are. Emscripten's own "ports" download from
# the internet and are never used.
#
# Run from the repository root: bash scripts/web/deps.sh [LIBRARY...]
# Names (zlib, sdl2, sleef, ...) build only those libraries; to build one anew,
# delete its marker first.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
OUT=$ROOT/build-web
DEPS=$OUT/deps
SRC=$DEPS/src
PREFIX=$DEPS/prefix
STAMPS=$DEPS/stamps
LOGS=$DEPS/logs
JOBS=${JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
# Every library at -O2; the ones whose floating-point results the game's
# simulation depends on also never fuse a multiply and an add, so they round
# as the x86-64 and ARM64 builds do.
OPT="-O2 -DNDEBUG"
MATHS="$OPT -ffp-contract=off"

start=$(date +%s)
mark=$start
# Prints how long the step since the last call took.
took() {  # took WHAT
  local now
  now=$(date +%s)
  echo "web-deps: $1 ($((now - mark)) s)"
  mark=$now
}

# --- what is missing -------------------------------------------------------
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(emscripten build-essential cmake ninja-build pkg-config dpkg-dev xz-utils bzip2 perl make)
missing=()
for p in "${PACKAGES[@]}"; do installed "$p" || missing+=("$p"); done
# npm may come with a Node of another origin than Debian's; only its command matters.
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
  echo "web-deps: installing ${missing[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y -qq --no-install-recommends "${missing[@]}"
fi
took "packages"

# emcc's JavaScript optimiser needs acorn, which Debian's Emscripten does not
# find beside the Node installed here.
NODE_DIR=$OUT/node
if [ ! -f "$NODE_DIR/node_modules/acorn/package.json" ]; then
  mkdir -p "$NODE_DIR"
  npm install --prefix "$NODE_DIR" --cache "$NODE_DIR/npm-cache" --no-audit --no-fund --no-save \
    --silent acorn@8
fi
took "acorn $(sed -nE 's/^ *"version": "([^"]+)".*/\1/p' "$NODE_DIR/node_modules/acorn/package.json")"

# Debian's Emscripten keeps its configuration in /usr/share/emscripten/.emscripten
# and a frozen cache (FROZEN_CACHE) of prebuilt system libraries in
# /usr/share/emscripten/cache: emcc only reads it and never builds into it, so
# the cache stays Debian's. Python is the system's, whatever else is on PATH.
mkdir -p "$PREFIX/include" "$PREFIX/lib/pkgconfig" "$STAMPS" "$LOGS" "$SRC"
cat >"$OUT/env.sh" <<EOF
# Written by scripts/web/deps.sh: what emcc and the page's build need.
export NODE_PATH="$NODE_DIR/node_modules"
export EMSDK_PYTHON=/usr/bin/python3
export EM_PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"
export QV_WEB_PREFIX="$PREFIX"
# SDL2's audio for the browser calls two of Emscripten's JavaScript library
# functions that a link leaves out unless it is told to keep them.
export QV_WEB_SDL_LDFLAGS='-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=\$autoResumeAudioContext,\$dynCall'
EOF
# shellcheck source=/dev/null
. "$OUT/env.sh"
emcc --version >/dev/null

# --- Debian's source packages ----------------------------------------------
# deb-src entries for the machine's Debian suites, in a list of this build's own.
APT_DIR=$OUT/apt
APT_SRC=(apt-get -qq -o Dir::Etc::SourceList="$APT_DIR/sources.list" -o Dir::Etc::SourceParts=-
         -o Dir::State::Lists="$APT_DIR/lists" -o Dir::Cache="$APT_DIR/cache")
if [ "$(id -u)" -eq 0 ]; then APT_SRC+=(-o APT::Sandbox::User=root); fi
apt_ready=0
# Writes the deb-src list from the machine's Debian entries (one-line and
# deb822 files alike) and fetches its package lists, once per run.
apt_sources() {
  ((apt_ready)) && return
  local codename
  # shellcheck source=/dev/null
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      awk '$1 == "deb" { $1 = "deb-src"; print }' || true
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '
      function flush(   i, j, n, u, s, opt) {
        if (types ~ /(^| )deb( |$)/ && uris != "" && suites != "") {
          opt = (signed ~ /^\//) ? "[signed-by=" signed "] " : ""
          n = split(uris, u, " "); split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j in s) print "deb-src " opt u[i] " " s[j] " " comps
        }
        types = uris = suites = comps = signed = ""
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0 }
      END { flush() }' || true
  } | awk -v c="$codename" '{ i = 2; if ($2 ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
                              if ($(i + 1) ~ "^" c "(-updates|-security)?$") print }' |
    sort -u >"$APT_DIR/sources.list"
  echo "web-deps: Debian source packages from $APT_DIR/sources.list"
  if [ ! -s "$APT_DIR/sources.list" ]; then
    echo "deb-src http://deb.debian.org/debian $codename main" >"$APT_DIR/sources.list"
  fi
  "${APT_SRC[@]}" update
  apt_ready=1
}

# Fetches and unpacks a source package (the newest in the suites) into
# $SRC/NAME, Debian's patches applied; prints the version taken.
fetch() {  # fetch PACKAGE NAME
  local pkg=$1 name=$2 dl=$SRC/dl/$1
  rm -rf "$dl" "${SRC:?}/$name"
  mkdir -p "$dl"
  (cd "$dl" && "${APT_SRC[@]}" source --download-only "$pkg") >&2
  dpkg-source -x --no-check "$dl"/*.dsc "$SRC/$name" >/dev/null
  sed -nE 's/^Version: (.*)/\1/p' "$dl"/*.dsc | head -n 1
}

# Builds one library unless its marker is there. The build runs in a child
# shell of its own (where a failing command stops it), its output in a log
# whose end is shown when it fails.
lib() {  # lib NAME FUNCTION
  local name=$1 fn=$2 log=$LOGS/$1.log t0
  if [ -f "$STAMPS/$name" ]; then
    echo "web-deps: $name $(cat "$STAMPS/$name") (cached)"
    return
  fi
  apt_sources
  t0=$(date +%s)
  export VERSION_FILE=$LOGS/$name.version
  rm -f "$VERSION_FILE"
  "$fn" >"$log" 2>&1 &
  if ! wait $! || [ ! -s "$VERSION_FILE" ]; then
    echo "web-deps: building $name failed; the end of $log:"
    tail -n 40 "$log"
    exit 1
  fi
  cp "$VERSION_FILE" "$STAMPS/$name"
  echo "web-deps: $name $(cat "$VERSION_FILE") built ($(($(date +%s) - t0)) s)"
}

# A CMake project configured for WebAssembly, built and installed into the
# prefix as static libraries. Output to standard error goes to the log too.
# The configure checks that run a program (the size of a type, for one) run it
# under Node. Emscripten 3.1.6's output loads its .wasm through fetch() where
# fetch exists, and Node 20's cannot read a file by its path: without it, the
# output reads the file directly.
NODE_RUN="$(command -v node);--no-experimental-fetch"
cmake_wasm() {  # cmake_wasm NAME SOURCE CFLAGS [CMAKE ARGS...]
  local name=$1 dir=$2 flags=$3
  shift 3
  rm -rf "${SRC:?}/$name-build"
  emcmake cmake -S "$dir" -B "$SRC/$name-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE_RUN" "$@" 2>&1
  cmake --build "$SRC/$name-build" -j "$JOBS" 2>&1
  cmake --install "$SRC/$name-build" 2>&1
}

# Each builder writes its log to standard output and error, and the version
# it built to the file named by $VERSION_FILE.
build_zlib() {
  fetch zlib zlib >"$VERSION_FILE"
  # zlib's own configure: its CMake file wants the Windows resources that
  # Debian's source leaves out.
  (
    cd "$SRC/zlib"
    CFLAGS="$OPT" emconfigure ./configure --static --prefix="$PREFIX" --libdir="$PREFIX/lib"
    emmake make -j "$JOBS" libz.a
    emmake make install
  )
}

build_libzip() {
  fetch libzip libzip >"$VERSION_FILE"
  cmake_wasm libzip "$SRC/libzip" "$OPT" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

build_freetype() {
  fetch freetype freetype >"$VERSION_FILE"
  # With the zlib above: freetype's own copy of it would clash with it at link time.
  cmake_wasm freetype "$SRC/freetype" "$OPT" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON
}

build_sdl2() {
  fetch libsdl2 sdl2 >"$VERSION_FILE"
  # No threads of SDL's own: the page has no shared memory.
  cmake_wasm sdl2 "$SRC/sdl2" "$OPT" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF
}

# SDL2_ttf, SDL2_image and SDL2_mixer write a pkg-config file only for their
# shared builds; the static ones get one here, so that pkg-config finds them
# as it finds Debian's. The library is named by its path: emcc takes
# -lSDL2_mixer for its own downloading port of it, whatever -L says.
sdl_pc() {  # sdl_pc NAME REQUIRES
  local version
  version=$(sed -E 's/^[0-9]+://; s/[+~-].*//' "$VERSION_FILE")
  cat >"$PREFIX/lib/pkgconfig/$1.pc" <<EOF
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 for WebAssembly
Version: $version
Requires: $2
Libs: \${libdir}/lib$1.a
Cflags: -I\${includedir}/SDL2
EOF
}

build_sdl2_ttf() {
  fetch libsdl2-ttf sdl2-ttf >"$VERSION_FILE"
  cmake_wasm sdl2-ttf "$SRC/sdl2-ttf" "$OPT" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_SAMPLES=OFF
  sdl_pc SDL2_ttf "sdl2 freetype2"
}

build_sdl2_image() {
  fetch libsdl2-image sdl2-image >"$VERSION_FILE"
  # PNG only, through the stb_image inside SDL2_image. Its CMake package file
  # asks for libpng whenever PNG is on, even where stb_image reads PNG and
  # nothing links libpng: only without stb_image here.
  sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)$/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)/' \
    "$SRC/sdl2-image/SDL2_imageConfig.cmake.in"
  grep -q 'PNG AND NOT SDL2IMAGE_BACKEND_STB' "$SRC/sdl2-image/SDL2_imageConfig.cmake.in"
  local off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$f=OFF"); done
  cmake_wasm sdl2-image "$SRC/sdl2-image" "$OPT" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF "${off[@]}"
  sdl_pc SDL2_image sdl2
}

build_sdl2_mixer() {
  fetch libsdl2-mixer sdl2-mixer >"$VERSION_FILE"
  # The game's sounds are WAV (tools/sounds writes them); OGG Vorbis through
  # the stb_vorbis inside SDL2_mixer costs little. No external codec libraries.
  cmake_wasm sdl2-mixer "$SRC/sdl2-mixer" "$OPT" -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF
  sdl_pc SDL2_mixer sdl2
}

build_box2d() {
  fetch box2d box2d >"$VERSION_FILE"
  cmake_wasm box2d "$SRC/box2d" "$MATHS" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF
}

build_recast() {
  fetch recastnavigation recast >"$VERSION_FILE"
  cmake_wasm recast "$SRC/recast" "$MATHS" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
}

build_sleef() {
  fetch sleef sleef >"$VERSION_FILE"
  # SLEEF takes every target to have the fused-multiply-add variant of its
  # portable C functions; WebAssembly has no such instruction (that variant
  # refuses to build without FP_FAST_FMA), and the game wants the other one.
  sed -i '/^set(COMPILER_SUPPORTS_PURECFMA_SCALAR 1)$/d' "$SRC/sleef/Configure.cmake"
  if grep -q 'COMPILER_SUPPORTS_PURECFMA_SCALAR 1' "$SRC/sleef/Configure.cmake"; then
    echo "sleef: the fused-multiply-add variant is still enabled"
    exit 1
  fi
  # SLEEF generates its headers and dispatchers with helper programs of its
  # own, which must run here: a native build makes them first.
  rm -rf "$SRC/sleef-native"
  cmake -S "$SRC/sleef" -B "$SRC/sleef-native" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTS=OFF -DBUILD_DFT=OFF -DBUILD_QUAD=OFF -DBUILD_GNUABI_LIBS=OFF 2>&1
  cmake --build "$SRC/sleef-native" -j "$JOBS" 2>&1
  # Only the portable C variants: no vector extension exists for the page, and
  # the fused-multiply-add variants would round differently from x86-64.
  cmake_wasm sleef "$SRC/sleef" "$MATHS" -DNATIVE_BUILD_DIR="$SRC/sleef-native" \
    -DBUILD_TESTS=OFF -DBUILD_DFT=OFF -DBUILD_QUAD=OFF -DBUILD_GNUABI_LIBS=OFF \
    -DBUILD_INLINE_HEADERS=OFF -DDISABLE_SSE2=ON -DDISABLE_SSE4=ON -DDISABLE_AVX=ON \
    -DDISABLE_FMA4=ON -DDISABLE_AVX2=ON -DDISABLE_AVX512F=ON -DDISABLE_LONG_DOUBLE=ON \
    -DDISABLE_FLOAT128=ON -DDISABLE_FFTW=ON
}

build_openssl() {
  fetch openssl openssl >"$VERSION_FILE"
  # Only libcrypto: the game takes MD5 from it. A 32-bit generic target with
  # no assembly, threads, shared objects or engines.
  (
    cd "$SRC/openssl"
    CFLAGS="$OPT" emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso \
      no-engine no-tests no-afalgeng no-ui-console no-pic --prefix="$PREFIX" --libdir=lib
    # Configure takes emconfigure's CC=emcc for a cross prefix and the
    # compiler's name would come out as "ememcc": no cross prefix.
    emmake make -j "$JOBS" CROSS_COMPILE= build_generated
    emmake make -j "$JOBS" CROSS_COMPILE= libcrypto.a libcrypto.pc
  )
  cp "$SRC/openssl/libcrypto.a" "$PREFIX/lib/"
  rm -rf "$PREFIX/include/openssl"
  cp -r "$SRC/openssl/include/openssl" "$PREFIX/include/"
  # No shared objects are loaded, so no -ldl.
  sed -E "s|^prefix=.*|prefix=$PREFIX|; s|^libdir=.*|libdir=\${exec_prefix}/lib|; s|^Libs.private:.*-ldl.*||" \
    "$SRC/openssl/libcrypto.pc" >"$PREFIX/lib/pkgconfig/libcrypto.pc"
}

# --- the libraries ---------------------------------------------------------
# In dependency order: libzip needs zlib; SDL2_ttf freetype and SDL2; the
# other SDL2 libraries SDL2.
for spec in zlib:build_zlib libzip:build_libzip freetype:build_freetype sdl2:build_sdl2 \
  sdl2-ttf:build_sdl2_ttf sdl2-image:build_sdl2_image sdl2-mixer:build_sdl2_mixer \
  box2d:build_box2d recast:build_recast sleef:build_sleef openssl:build_openssl; do
  name=${spec%%:*}
  if (($#)) && [[ " $* " != *" $name "* ]]; then continue; fi
  lib "$name" "${spec#*:}"
done

echo "web-deps: total $(($(date +%s) - start)) s"
echo "web-deps: ready (prefix build-web/deps/prefix)"
