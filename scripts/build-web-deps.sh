#!/usr/bin/env bash
# Builds the static web libraries from Debian's source packages into DIR/prefix.
# Usage: build-web-deps.sh DIR JOBS SOURCE-PACKAGE...   (called by build-web.sh)
# emscripten's own ports would download their sources, so they are never used here.
set -euo pipefail
dir=$1
jobs=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$dir/prefix
say() { echo "build-web: $*" >&2; }

rm -rf "$dir"
mkdir -p "$dir/src" "$dir/build" "$prefix"
# Each package's default source version first, then the others the lists name: a mirror may
# list a version whose files it does not carry (yet).
fetch() {
  local pkg=$1 v
  (cd "$dir/src" && apt-get source -qq "$pkg" >/dev/null 2>>"$dir/src/apt.log") && return 0
  for v in $(apt-cache showsrc --only-source "$pkg" | sed -n 's/^Version: //p' | sort -rV); do
    rm -rf "$dir/src/$pkg"-[0-9]*
    (cd "$dir/src" && apt-get source -qq "$pkg=$v" >/dev/null 2>>"$dir/src/apt.log") && return 0
  done
  cat "$dir/src/apt.log" >&2
  say "no source of $pkg could be fetched"
  exit 1
}
for pkg in "$@"; do fetch "$pkg"; done

srcdir() {  # the unpacked tree of a source package
  local d
  d=$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)
  [[ -n $d ]] || { say "no unpacked source of $1"; exit 1; }
  echo "$d"
}

build() {  # NAME SOURCE-DIR CMAKE-ARGS...
  local name=$1 src=$2
  shift 2
  local b=$dir/build/$name
  local t0=$SECONDS
  emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$b.log" 2>&1 || { tail -40 "$b.log" >&2; exit 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -40 "$b.log" >&2; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -40 "$b.log" >&2; exit 1; }
  say "  $name built in $((SECONDS - t0)) s"
}

mkdir -p "$dir/build"

# SDL's configure links a test program per check (minutes under emcc); results of an earlier
# configure with the same emscripten and SDL versions are seeded when we have them.
sdl_src=$(srcdir libsdl2)
sdl_seed=()
seed=$root/web/deps/sdl2-checks-$(cat /usr/share/emscripten/emscripten-version.txt)-$(basename "$sdl_src" | sed 's/^libsdl2-//').cmake
[[ -f $seed ]] && sdl_seed=(-C "$seed")
build sdl2 "$sdl_src" "${sdl_seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

build box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

build freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON

build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# The game plays raw samples it makes itself: no codec but the built-in one is needed.
build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS=STB

build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG_SAVE=OFF

# OpenSSL: only libcrypto (the game's account uses its random bytes and SHA-256), without
# assembly, threads or sockets. Its own Configure, not CMake.
(
  t0=$SECONDS
  cd "$(srcdir openssl)"
  log=$dir/build/openssl.log
  emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-async no-sock \
    no-ui-console no-tests no-afalgeng no-module --prefix="$prefix" --openssldir="$prefix/ssl" >"$log" 2>&1 &&
    sed -i 's|^CROSS_COMPILE=.*$|CROSS_COMPILE=|' Makefile &&
    emmake make -j "$jobs" build_generated >>"$log" 2>&1 &&
    emmake make -j "$jobs" libcrypto.a >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
  mkdir -p "$prefix/include" "$prefix/lib"
  cp -r include/openssl "$prefix/include/"
  cp libcrypto.a "$prefix/lib/"
  say "  openssl built in $((SECONDS - t0)) s"
)

# Header-only libraries: Debian's headers as they are.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/include/CLI "$prefix/include/"
