#!/usr/bin/env bash
# The long versions of the reliability tests that ./test.sh runs short:
#   1. 1,000 autoplay battles in one process under ASan + UBSan with leak checking: no report,
#      heap flat after the first ten battles; then the same 1,000 in the normal build, where
#      resident memory must stay flat too.
#   2. The network fault table (server down, 500s, garbage, cut answers, stalls, resets).
#   3. PostgreSQL: 100 SIGKILLs of nock-server and 10 crashes of the database during saves of
#      200 accounts, and two server processes on one database.
#   4. The server flood for 30 s beside 64 honest clients.
# About 15 minutes on 2 cores once built. Usage: scripts/long-tests.sh [soak|faults|postgres|flood]...
set -euo pipefail
cd "$(dirname "$0")/.."

parts=("$@")
[[ ${#parts[@]} -eq 0 ]] && parts=(soak faults postgres flood)
jobs=$(nproc)
(( jobs > 6 )) && jobs=6

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target nock nock-server test_faults test_server

for part in "${parts[@]}"; do
  case "$part" in
    soak)
      cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNOCK_SANITIZE=ON >/dev/null
      cmake --build build-sanitize -j "$jobs" --target test_faults
      echo "== soak: 1000 battles under the sanitizers, leak checking on"
      ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        NOCK_SOAK_BATTLES=1000 build-sanitize/bin/test_faults --gtest_filter='Soak.*'
      echo "== soak: 1000 battles in the normal build, resident memory"
      NOCK_SOAK_BATTLES=1000 build/bin/test_faults --gtest_filter='Soak.*'
      ;;
    faults)
      echo "== client faults"
      NOCK_BIN_DIR="$PWD/build/bin" build/bin/test_faults --gtest_filter='Faults/ClientFault.*'
      ;;
    postgres)
      echo "== PostgreSQL: 100 kills of nock-server, 10 crashes of the database, two processes"
      NOCK_BIN_DIR="$PWD/build/bin" NOCK_PG_KILLS=100 NOCK_PG_CRASHES=10 \
        build/bin/test_server --gtest_filter='PostgresKill.*:ScaleOut.*'
      ;;
    flood)
      echo "== flood: 30 s of bad requests beside 64 honest clients"
      NOCK_BIN_DIR="$PWD/build/bin" NOCK_FLOOD_SECONDS=30 \
        build/bin/test_server --gtest_filter='ServerProcessTest.HonestClientsAreServedThroughAFloodOfBadRequests'
      ;;
    *)
      echo "unknown part: $part (soak, faults, postgres, flood)" >&2
      exit 2
      ;;
  esac
done
echo "long tests passed"
