#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test: unit and screen tests, end-to-end tests in tmux, the fuzz
# run; and the tests of LPT1's sync thread and the ports under ThreadSanitizer.
# It does so with GCC and again with clang, since each evaluates some things in
# its own order and so may hide a fault the other shows. Arguments go to ctest;
# KESTRANO_JOBS caps the parallel jobs (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=${KESTRANO_JOBS:-$(nproc)}

# The sources are in the project's format (.clang-format); a table keeps its
# own layout between // clang-format off and on.
find src tests bench \( -name '*.cpp' -o -name '*.hpp' \) -print0 | xargs -0 clang-format --dry-run --Werror

# build_and_test <build dir> <ctest arguments...>
build_and_test() {
  local dir=$1
  shift
  echo "== $dir"
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@")
}

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKESTRANO_SANITIZE=ON >/dev/null
build_and_test build-test "$@"

cmake -S . -B build-test-clang -DCMAKE_BUILD_TYPE=Debug -DKESTRANO_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# The fuzz targets search for failing inputs in this build (libFuzzer); the
# GCC build above only replayed their seeds.
build_and_test build-test-clang "$@"

# LPT1's sync thread and the ports once more under ThreadSanitizer, which sees
# a data race between threads that the other sanitizers do not; the rest of
# the program runs on one thread.
if [ $# -eq 0 ]; then
  echo "== build-test-tsan"
  cmake -S . -B build-test-tsan -DCMAKE_BUILD_TYPE=Debug -DKESTRANO_TSAN=ON >/dev/null
  cmake --build build-test-tsan -j"$jobs" --target kestrano_thread_tests
  TSAN_OPTIONS=halt_on_error=1 build-test-tsan/kestrano_thread_tests
fi

# The package as users get it (a Release build in build-package/, the .deb,
# what it holds and depends on); left out when only some tests are asked for.
if [ $# -eq 0 ]; then
  bash tests/package/check_package.sh
fi
