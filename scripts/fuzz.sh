#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14, ASan + UBSan) into build-fuzz/ and runs each for RUNS
# inputs (default 1,000,000), starting from its saved inputs in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh                 every target, 1,000,000 inputs each
#   scripts/fuzz.sh 20000           every target, 20,000 inputs each
#   scripts/fuzz.sh 200000 record catalog
#
# New coverage goes to build-fuzz/corpus/<target>/. A finding (crash, leak, time-out) is copied
# into fuzz/corpus/<target>/, where the normal test suite replays it through the same decoder;
# the script then exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
shift || true
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=(record login_answer prefs account layout catalog game_info pointer_script)
fi

bash scripts/install-deps.sh
cmake -S . -B build-fuzz -DNOCK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j "${NOCK_JOBS:-6}" --target "${targets[@]/#/fuzz_}"

found=0
for t in "${targets[@]}"; do
  work=build-fuzz/corpus/$t
  findings=build-fuzz/findings/$t
  mkdir -p "$work" "$findings" "fuzz/corpus/$t"
  echo "fuzz: $t, $runs inputs" >&2
  ASAN_OPTIONS=detect_leaks=1 "build-fuzz/bin/fuzz_$t" -runs="$runs" -max_len=16384 -timeout=10 \
    -rss_limit_mb=2048 -dict=fuzz/json.dict -print_final_stats=1 \
    -artifact_prefix="$findings/" "$work" "fuzz/corpus/$t" \
    2>"build-fuzz/$t.log" || true
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE|INFO: fuzzed for|crashes|Done" "build-fuzz/$t.log" | tail -3 >&2 || true
  for f in "$findings"/*; do
    [[ -e "$f" ]] || continue
    cp "$f" "fuzz/corpus/$t/$(basename "$f")"
    echo "fuzz: $t found $(basename "$f"), saved to fuzz/corpus/$t/" >&2
    found=1
  done
done
exit $found
