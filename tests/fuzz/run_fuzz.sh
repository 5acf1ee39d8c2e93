#!/usr/bin/env bash
# Builds the item reader's fuzz target with clang's libFuzzer and the
# sanitizers and runs it for a bounded time (seconds, default 20).
set -euo pipefail
seconds=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../../src"
work=$(mktemp -d /tmp/kestrano-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" -I"$here/.." "$here/item_reader_fuzz.cpp" \
  "$src/files/item_format.cpp" "$src/files/setup_format.cpp" "$src/console/number_text.cpp" \
  "$src/console/rounding.cpp" "$src/console/device_error.cpp" \
  -o "$work/fuzz"
mkdir -p "$work/corpus"
cp "$here/../../data/KQSETUP" "$work/corpus/delivered"
"$work/fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$work/corpus" 2>&1 | tail -n 12
