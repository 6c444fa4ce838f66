#!/usr/bin/env bash
# Clean-build times of several revisions, measured side by side on the same cores: each round
# builds every revision once from a fresh build folder (interleaved, so load from elsewhere hits
# all alike), with ccache off and the build type and generator that scripts/build.sh uses there.
# Then the preprocessed lines per compiled unit (the average of `-E | wc -l` over the
# compile commands) of each revision.
#   scripts/build-times.sh [--rounds N] [--cpus LIST] [--jobs N] REV...
#   e.g. scripts/build-times.sh 49eede9 main HEAD
# The worktrees and build folders go to ${NOCK_TIMES_DIR:-/tmp/nock-build-times} and are removed
# at the end; the figures are printed and written to its results.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
rounds=1 cpus=0,1 jobs=2
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done
[[ $# -gt 0 ]] || { echo "usage: $0 [--rounds N] [--cpus LIST] [--jobs N] REV..." >&2; exit 2; }
revs=("$@")
bash scripts/install-deps.sh

work=${NOCK_TIMES_DIR:-/tmp/nock-build-times}
mkdir -p "$work"
results=$work/results.txt
: >"$results"
export CCACHE_DISABLE=1
say() { echo "$*" | tee -a "$results"; }

cleanup() {
  for i in "${!revs[@]}"; do git -C "$repo" worktree remove --force "$work/src$i" 2>/dev/null || true; done
  rm -rf "$work"/build*
}
trap cleanup EXIT

shas=()
for i in "${!revs[@]}"; do
  shas[$i]=$(git -C "$repo" rev-parse --short "${revs[$i]}^{commit}")
  git -C "$repo" worktree add --force --detach "$work/src$i" "${shas[$i]}" >/dev/null 2>&1
done

# The configure flags of that tree's scripts/build.sh (its normal build), without ccache.
configure() {
  local src=$1 build=$2 gen=()
  grep -q -- '-G Ninja' "$src/scripts/build.sh" && gen=(-G Ninja)
  cmake -S "$src" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
}

declare -A total
for ((round = 1; round <= rounds; round++)); do
  for i in "${!revs[@]}"; do
    build=$work/build$i
    rm -rf "$build"
    configure "$work/src$i" "$build"
    start=$(date +%s.%N)
    taskset -c "$cpus" cmake --build "$build" -j "$jobs" >"$work/build$i.log" 2>&1 ||
      { echo "${revs[$i]}: the build failed, see $work/build$i.log" >&2; exit 1; }
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
    total[$i]=$(echo "${total[$i]:-0} + $seconds" | bc)
    say "round $round  ${revs[$i]}  $(printf '%.1f' "$seconds") s"
  done
done

# Preprocessed lines: every compile command run with -E instead of -c -o.
lines_per_unit() {
  python3 - "$1/compile_commands.json" <<'EOF'
import json, shlex, subprocess, sys
units = json.load(open(sys.argv[1]))
counts = []
for u in units:
    args = shlex.split(u["command"])
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD"):
            continue
        out.append(a)
    text = subprocess.run(out + ["-E"], cwd=u["directory"], capture_output=True).stdout
    counts.append(text.count(b"\n"))
print(f"{len(counts)} units, {sum(counts) // max(1, len(counts))} lines per unit, {sum(counts)} lines")
EOF
}

say ""
for i in "${!revs[@]}"; do
  say "${revs[$i]}  (${shas[$i]})  clean build at -j$jobs on cpus $cpus: $(printf '%.1f' "$(echo "${total[$i]} / $rounds" | bc -l)") s on average; $(lines_per_unit "$work/build$i")"
done
