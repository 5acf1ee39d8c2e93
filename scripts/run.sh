#!/usr/bin/env bash
# Builds the program and runs it in ./work, which holds the delivered KQSETUP
# and the sample booklet SAMPLE (each copied once, then kept between runs).
# Arguments go on to the program (options, a booklet's name); the paths among
# them mean what they mean where this command was typed (scripts/run_arguments.sh).
# Only the build and run-time packages are installed; the tests' tools are not.
set -euo pipefail
source="$(cd "$(dirname "$0")/.." && pwd)"
source "$source/scripts/run_arguments.sh"
run_arguments "$source/work" "$@"
cd "$source"
bash scripts/deps.sh run
echo "run.sh: building the program in build/ (Release)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTRANO_TESTS=OFF >/dev/null
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p work
[ -e work/KQSETUP ] || cp data/KQSETUP work/KQSETUP
[ -e work/SAMPLE ] || cp data/SAMPLE work/SAMPLE
cd work
exec ../build/kestrano "${RUN_ARGUMENTS[@]}"
