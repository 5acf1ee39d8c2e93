#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every source file of
# src/, from the compile commands of a build folder (default build-test):
#   bash scripts/tidy.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: no $build/compile_commands.json (configure first)" >&2; exit 2; }
tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
status=0
out=$("$tidy" -quiet -p "$build" -j "${KESTRANO_JOBS:-$(nproc)}" "$PWD/src/.*\.cpp$" 2>&1) || status=$?
# Only the findings: not clang-tidy's counts of what it left out.
grep -v -e '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' -e '^Suppressed ' \
  -e '^Use -header-filter' -e '^clang-tidy-[0-9]* ' <<<"$out" || true
exit "$status"
