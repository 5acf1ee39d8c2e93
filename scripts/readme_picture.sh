#!/usr/bin/env bash
# Remakes docs/printed-page.png: the first page of the delivered sample
# booklet on standard paper as kestrano-print draws it into a PDF, with Code
# 128 payment codes, turned into a picture at 100 dpi by poppler's pdftoppm.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKESTRANO_TESTS=OFF >/dev/null
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target kestrano-print
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/kestrano-print --setup data/KQSETUP --printer "pdf:$work" --payment-code code128 data/SAMPLE
pdftoppm -png -r 100 -f 1 -l 1 -singlefile "$work"/*.pdf docs/printed-page
echo "docs/printed-page.png"
