#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test: unit and screen tests, end-to-end tests in tmux, the fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKESTRANO_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)" "$@"
# The package as users get it (a Release build in build-package/, the .deb,
# what it holds and depends on); left out when only some tests are asked for.
if [ $# -eq 0 ]; then
  cd ..
  bash tests/package/check_package.sh
fi
