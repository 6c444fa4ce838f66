#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (index.html, nock.js, nock.wasm, nock.data, the
# manifest, the service worker and the icons). Everything comes from Debian's packages: emscripten,
# and the source packages of SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, Box2D, freetype and OpenSSL,
# built once into build-web/deps/<versions>/prefix and rebuilt only when one of their versions
# changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-web
jobs=${NOCK_WEB_JOBS:-6}
export NODE_PATH=/usr/share/nodejs  # a Node.js from outside Debian does not look there by itself
export DEBIAN_FRONTEND=noninteractive

say() { echo "build-web: $*" >&2; }
SUDO=()
[[ $(id -u) -ne 0 ]] && SUDO=(sudo)

# ------------------------------------------------------------------ packages
SOURCES=(libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image box2d freetype openssl)
PACKAGES=(emscripten dpkg-dev perl python3-fonttools fonts-wqy-microhei chromium nodejs npm zlib1g-dev cmake nlohmann-json3-dev libcli11-dev)

installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]; }

ensure_deb_src() {
  # apt-get source needs a deb-src entry; Debian's default list has none.
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return 0
  fi
  local base=/etc/apt/sources.list.d/debian.sources
  if [[ ! -f $base ]]; then
    say "no $base to copy a deb-src entry from; add one for bookworm by hand"
    return 1
  fi
  say "adding a deb-src entry beside $base"
  sed 's/^Types: deb$/Types: deb-src/' "$base" | "${SUDO[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  "${SUDO[@]}" apt-get update -qq
}

ensure_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do installed "$p" || missing+=("$p"); done
  # nodesource's nodejs carries npm itself; Debian's npm package would conflict with it.
  if [[ " ${missing[*]} " == *" npm "* ]] && command -v npm >/dev/null; then
    missing=("${missing[@]/npm/}")
  fi
  [[ " ${missing[*]} " == *" nodejs "* ]] && command -v node >/dev/null && missing=("${missing[@]/nodejs/}")
  local wanted=()
  for p in "${missing[@]}"; do [[ -n $p ]] && wanted+=("$p"); done
  if [[ ${#wanted[@]} -gt 0 ]]; then
    say "installing ${wanted[*]}"
    "${SUDO[@]}" apt-get update -qq
    "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${wanted[@]}" >&2
  fi
}

# ------------------------------------------------------------------ libraries
# Every version the lists name, so the key changes when any of them does.
src_version() { apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tr '\n' ','; }

deps_key() {
  local p line=""
  for p in "${SOURCES[@]}"; do line+="$p=$(src_version "$p");"; done
  line+="emcc=$(cat /usr/share/emscripten/emscripten-version.txt);recipe=$(sha256sum "$root/scripts/build-web-deps.sh" | cut -c1-12)"
  echo "$line" | sha256sum | cut -c1-16
}

ensure_deps() {
  key=$(deps_key)
  prefix=$out/deps/$key/prefix
  if [[ -f $prefix/.complete ]]; then
    say "libraries: cached ($key)"
    return 0
  fi
  say "libraries: building into build-web/deps/$key"
  bash "$root/scripts/build-web-deps.sh" "$out/deps/$key" "$jobs" "${SOURCES[@]}"
  touch "$prefix/.complete"
  # Older versions' builds are of no further use.
  find "$out/deps" -mindepth 1 -maxdepth 1 -type d ! -name "$key" -exec rm -rf {} +
}

# ------------------------------------------------------------------ the game
build_game() {
  local build=$out/game
  # A new set of libraries lives under a new path: start the game's build afresh against it.
  if [[ -f $build/.deps-key && $(cat "$build/.deps-key") != "$key" ]]; then rm -rf "$build"; fi
  mkdir -p "$build"
  echo "$key" >"$build/.deps-key"
  /usr/bin/python3 "$root/web/tools/font-subset.py" "$root" "$build/font/nock-font.ttf" >&2
  emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DNOCK_WEB_FONT="$build/font/nock-font.ttf" >/dev/null
  cmake --build "$build" -j "$jobs" --target nock-web
  # The icons carry the game's emblem, which the desktop game draws.
  local icons=$build/icons nock=$root/build/bin/nock
  bash "$root/scripts/install-deps.sh" >&2
  [[ -f $root/build/CMakeCache.txt ]] || cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$root/build" -j "$jobs" --target nock >/dev/null
  if [[ ! -f $icons/icon-512.png || $nock -nt $icons/icon-512.png || $root/web/tools/make-icon.py -nt $icons/icon-512.png ]]; then
    /usr/bin/python3 "$root/web/tools/make-icon.py" "$icons" "$nock"
  fi
  local site=$out/site
  rm -rf "$site.new"
  mkdir -p "$site.new"
  cp "$build"/bin/nock.js "$build"/bin/nock.wasm "$build"/bin/nock.data "$site.new/"
  /usr/bin/python3 "$root/web/tools/make-site.py" "$root/web" "$site.new" "$icons" >&2
  rm -rf "$site"
  mv "$site.new" "$site"
  say "site: $(du -sh "$site" | cut -f1) in build-web/site"
}

ensure_packages
ensure_deb_src
ensure_deps
build_game
