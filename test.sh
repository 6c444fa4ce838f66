#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
#   ./test.sh             the normal build and every test (CTest); with chromium present also the
#                         web build in a browser (scripts/test-web.sh)
#   ./test.sh --sanitize  the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --lint      formatting, include directions and clang-tidy (scripts/lint.sh)
set -euo pipefail
cd "$(dirname "$0")"
case "${1:-}" in
  --lint)
    bash scripts/build.sh
    exec bash scripts/lint.sh "${@:2}"
    ;;
  --sanitize)
    dir=build-sanitize
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  *) dir=build ;;
esac
bash scripts/build.sh "$@"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
if [[ $dir == build ]] && command -v chromium >/dev/null; then
  bash scripts/test-web.sh
fi
