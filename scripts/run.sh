#!/usr/bin/env bash
# Builds the program and runs it in ./work, which holds the delivered KQSETUP
# (kept between runs once copied). Arguments go to the program (a booklet name).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTRANO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
mkdir -p work
[ -f work/KQSETUP ] || cp data/KQSETUP work/KQSETUP
cd work
exec ../build/kestrano "$@"
