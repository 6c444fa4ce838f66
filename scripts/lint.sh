#!/usr/bin/env bash
# The tidiness checks CI runs (./test.sh --lint): every C++ file formatted as .clang-format says,
# every include pointing the way the layers allow, and clang-tidy quiet on the files that the last
# commit changed (the whole tree with --all).
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
echo "lint: clang-format on ${#sources[@]} files" >&2
clang-format --dry-run --Werror "${sources[@]}"

echo "lint: include directions" >&2
python3 scripts/check-layers.py

if [[ "${1:-}" == "--all" ]]; then
  mapfile -t tidy < <(git ls-files '*.cpp')
else
  mapfile -t tidy < <(git diff --name-only --diff-filter=d HEAD~1 -- '*.cpp' 2>/dev/null || true)
fi
# The build compiles unity batches; clang-tidy wants each file's own compile command, which a
# configure without batches writes (nothing is built there).
cmake -S . -B build-lint -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOCK_UNITY=OFF -DNOCK_UNITY_TESTS=OFF >/dev/null
# Only files the build compiles: fuzz targets and scripts' helpers have no compile command.
mapfile -t tidy < <(for f in "${tidy[@]}"; do grep -q "\"file\": \".*/$f\"" build-lint/compile_commands.json && echo "$f"; done)
if [[ ${#tidy[@]} -gt 0 ]]; then
  echo "lint: clang-tidy on ${#tidy[@]} files" >&2
  printf '%s\n' "${tidy[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build-lint --quiet --warnings-as-errors='*' 2>/dev/null
fi
echo "lint: clean" >&2
