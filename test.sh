#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite (./test.sh --sanitize: ASan + UBSan).
set -euo pipefail
cd "$(dirname "$0")"
dir=build
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-sanitize
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
bash scripts/build.sh "$@"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
