#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy, from the compile commands of
# a build folder (default build-test), as many files at once as there are
# processors (KESTRANO_JOBS caps them):
#   bash scripts/tidy.sh [BUILD_DIR]                 every source file of src/
#   bash scripts/tidy.sh --changed [REF [BUILD_DIR]] only the lines of src/ this
#                                                    branch changed since it left REF
#                                                    (default main), committed or not
# The whole tree takes some ten minutes of processor time (over two minutes on
# five processors), so it is not part of scripts/test.sh; a branch's changes
# take a minute or less, since only the files they touch are read.
set -euo pipefail
cd "$(dirname "$0")/.."
changed=
if [ "${1:-}" = --changed ]; then
  changed=${2:-main}
  shift $(($# >= 2 ? 2 : 1))
fi
build=${1:-build-test}
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: no $build/compile_commands.json (configure first)" >&2; exit 2; }
jobs=${KESTRANO_JOBS:-$(nproc)}
# A GCC build's commands carry options clang does not know (-Wno-restrict).
extra=-extra-arg=-Wno-unknown-warning-option
status=0
if [ -n "$changed" ]; then
  diff_tidy=$(command -v clang-tidy-diff || command -v clang-tidy-diff-14.py)
  # clang-tidy-diff exits 0 whatever it finds: a finding is a failure here.
  since=$(git merge-base "$changed" HEAD)
  out=$(git diff -U0 "$since" -- src | "$diff_tidy" -p1 -path "$build" -j "$jobs" -quiet "$extra" 2>&1)
  if grep -q ': \(warning\|error\): ' <<<"$out"; then status=1; fi
else
  tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14)
  out=$("$tidy" -quiet -p "$build" -j "$jobs" "$extra" "$PWD/src/.*\.cpp$" 2>&1) || status=$?
fi
# Only the findings: not clang-tidy's commands or its counts of what it left out.
grep -v -e '^[0-9]* warnings\? \(and [0-9]* errors\? \)\?generated\.$' -e '^Suppressed ' \
  -e '^Use -header-filter' -e '^clang-tidy-[0-9]* ' -e '^No relevant changes found\.$' -e '^$' <<<"$out" || true
exit "$status"
