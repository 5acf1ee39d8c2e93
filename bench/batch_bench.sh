#!/usr/bin/env bash
# kestrano-print on 1,000 booklets of 12 coupons from a loan CSV, into an
# LPT1 file and into pdf: files: the time and the peak memory of each run
# (/usr/bin/time -v), in a Release build.
#   bash bench/batch_bench.sh [BUILD_DIR]   (default build-bench-batch)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(readlink -f "${1:-build-bench-batch}")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRANO_TESTS=OFF >/dev/null
cmake --build "$build" -j4 --target kestrano-print >/dev/null

# A fresh folder each time, left in place: ext4 does not reuse a deleted
# folder's inodes for minutes, and the next run's files would be slower to make.
work=$(mktemp -d /tmp/kestrano-batch-bench-XXXXXX)
echo "the runs' files are left in $work"
cp data/KQSETUP "$work/KQSETUP"
{
  echo "name,account,payment,payments,start,final"
  for i in $(seq 1 1000); do
    printf 'CUSTOMER NUMBER %04d,ACCT-%04d,%d.%02d,12,%02d/15/91,130.25\n' "$i" "$i" $((50 + i % 400)) $((i % 100)) $((1 + i % 12))
  done
} >"$work/loans.csv"
mkdir "$work/pdfs" "$work/forms"

# run NAME ARGS...: one timed run, its figures in one line.
run() {
  local name=$1
  shift
  (cd "$work" && /usr/bin/time -v "$build/kestrano-print" "$@") 2>"$work/$name.time"
  local wall rss user system
  wall=$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$name.time")
  rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$work/$name.time")
  user=$(sed -n 's/^\s*User time (seconds): //p' "$work/$name.time")
  system=$(sed -n 's/^\s*System time (seconds): //p' "$work/$name.time")
  printf '%-6s %s wall (%s s user, %s s system), %s kB peak resident\n' "$name" "$wall" "$user" "$system" "$rss"
}

run lpt1 --csv loans.csv
echo "       LPT1: $(stat -c %s "$work/LPT1") bytes, $(grep -c 'PLEASE RETURN' "$work/LPT1") coupons"
run pdf --csv loans.csv --printer pdf:pdfs
echo "       pdfs: $(find "$work/pdfs" -name '*.pdf' | wc -l) files, $(du -sk "$work/pdfs" | cut -f1) kB"
run forms --csv loans.csv --printer pdf:forms --paper blank
