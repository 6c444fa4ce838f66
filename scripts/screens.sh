#!/usr/bin/env bash
# Walks the whole game through its screens with the scripts of docs/flow/, headless and in a
# real (virtual X) window, saving a picture of every screen:
#
#   scripts/screens.sh [OUT]        OUT defaults to build/screens; gets headless/ and window/
#   NOCK_SCREENS=headless scripts/screens.sh   one of the two only (headless or window)
#   NOCK_LANGUAGE=en scripts/screens.sh        the game in English (--language en)
#
# Each run has its own data folder and embedded server, and three starts of the game:
#   1. a new player: menu, tutorial, a win, a loss continued by a video, a win, the menu;
#   2. the record raised in the server's store to level 40 and 5000 coins (a player who has
#      played on, so that the shop has something to sell): shop, video-reward gift, a nightmare
#      battle, settings (music and sound off), rate, about, quit;
#   3. a second start on the same data: coins, levels, items, supports and switches as left.
# Battles are played by the autoplay pilot ("run autoplay-battle"). A demo, not a test; it fails
# when a picture is missing or a walk ends with the game still running (a tap missed its button).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$(mkdir -p "${1:-$ROOT/build/screens}" && cd "${1:-$ROOT/build/screens}" && pwd)
NOCK="$ROOT/build/bin/nock"
FLOW="$ROOT/docs/flow"
MODES=${NOCK_SCREENS:-"headless window"}
[[ -x "$NOCK" ]] || { echo "screens: build first ($NOCK is missing)" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "screens: sqlite3 is missing (scripts/install-deps.sh)" >&2; exit 1; }

# Every "shot FILE" of a script must have been saved; a missing one means the walk lost its way.
check_shots() {  # DIR SCRIPT
  local dir=$1 script=$2 missing=0 file
  for file in $(awk '$1 == "at" && $3 == "shot" { print $4 }' "$FLOW/$script"); do
    [[ -f "$dir/$file" ]] || { echo "screens: $script did not reach $file (see $dir/${script%.script}.log)" >&2; missing=1; }
  done
  return $missing
}

run() {  # MODE DIR SCRIPT
  local mode=$1 dir=$2 script=$3
  local args=(--seed 7 --ad-seconds 4 --data-dir "$dir/data" --script "$FLOW/$script")
  [[ -n ${NOCK_LANGUAGE:-} ]] && args+=(--language "$NOCK_LANGUAGE")
  echo "screens: $mode $script" >&2
  if [[ $mode == headless ]]; then
    (cd "$dir" && "$NOCK" --headless "${args[@]}") >>"$dir/battles.jsonl" 2>"$dir/${script%.script}.log" ||
      echo "screens: $mode $script stopped with an error (see $dir/${script%.script}.log)" >&2
  else
    command -v xvfb-run >/dev/null || { echo "screens: xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 1; }
    (cd "$dir" && timeout 1200 xvfb-run -a -s "-screen 0 1280x720x24" "$NOCK" "${args[@]}") >>"$dir/battles.jsonl" 2>"$dir/${script%.script}.log" ||
      echo "screens: $mode $script stopped with an error (see $dir/${script%.script}.log)" >&2
  fi
  check_shots "$dir" "$script"
  # Each walk ends by the game's own quit (its quit dialog) or a "quit" line; a game still
  # running after the script has ended means a tap missed its button.
  if grep -q "the game is still running" "$dir/${script%.script}.log"; then
    echo "screens: $mode $script ended with the game still running: a step went astray" >&2
    return 1
  fi
}

for mode in $MODES; do
  dir="$OUT/$mode"
  rm -rf "$dir" && mkdir -p "$dir"
  run "$mode" "$dir" 1-new-player.script
  sqlite3 "$dir/data/nock-server.db" \
    "UPDATE players SET gameinfo = json_set(gameinfo, '\$.iCampaint_CurrentLevel', 40, '\$.iCoin', 5000)"
  run "$mode" "$dir" 2-shop-and-settings.script
  run "$mode" "$dir" 3-second-start.script
  echo "screens: $(ls "$dir"/*.png | wc -l) pictures in $dir" >&2
done
