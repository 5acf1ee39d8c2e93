#!/usr/bin/env bash
# Builds the program and runs it in ./work, which holds the delivered KQSETUP
# (kept between runs once copied). Arguments go to the program (a booklet name).
# Only the build and run-time packages are installed; the tests' tools are not.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
echo "run.sh: building the program in build/ (Release)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTRANO_TESTS=OFF >/dev/null
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p work
[ -f work/KQSETUP ] || cp data/KQSETUP work/KQSETUP
cd work
exec ../build/kestrano "$@"
