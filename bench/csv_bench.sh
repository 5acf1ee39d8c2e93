#!/usr/bin/env bash
# kestrano-print reading large loan CSV files: the time and the peak memory
# (/usr/bin/time -v) of a Release build printing, into /dev/null,
#   million  a million loans of 12 coupons, one a row (about 60 MB)
#   checked  the million loans and a bad row after them: everything is read
#            and checked, nothing prints (the reading's own cost)
#   wide     2,000 loans padded to 16,384 columns, as spreadsheets export
#            a sheet (about 33 MB)
#   piped    the million loans read from standard input (--csv -), when the
#            program takes it
#   commas   a header and 100 MB of commas, only with KESTRANO_BENCH_COMMAS=1
#            (a reader that holds every field needs gigabytes for it)
#   bash bench/csv_bench.sh [BUILD_DIR] [WORK_DIR]
# BUILD_DIR defaults to build-bench-csv; an existing kestrano-print in it is
# built again from this tree. WORK_DIR (default /tmp/kestrano-csv-bench) keeps
# the CSV files and the /usr/bin/time reports between runs: it is not deleted,
# since ext4 is slow to reuse the inodes of files just deleted.
# KESTRANO_PRINT=PROGRAM measures that program instead (another tree's build).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(readlink -f "${2:-/tmp/kestrano-csv-bench}")
program=${KESTRANO_PRINT:-}
if [ -z "$program" ]; then
  build=$(readlink -f "${1:-build-bench-csv}")
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRANO_TESTS=OFF >/dev/null
  cmake --build "$build" -j4 --target kestrano-print >/dev/null
  program=$build/kestrano-print
fi
program=$(readlink -f "$program")

mkdir -p "$work"
cp data/KQSETUP "$work/KQSETUP"
if [ ! -s "$work/million.csv" ]; then
  awk 'BEGIN {
    print "name,account,payment,payments,start,final"
    for (i = 1; i <= 1000000; i++)
      printf "CUSTOMER NUMBER %07d,ACCT-%07d,%d.%02d,12,%02d/15/25,130.25\n",
             i, i, 50 + i % 400, i % 100, 1 + i % 12
  }' >"$work/million.csv"
fi
if [ ! -s "$work/wide.csv" ]; then
  awk 'BEGIN {
    pad = ""
    for (c = 7; c <= 16384; c++) pad = pad ","
    print "name,account,payment,payments,start,final" pad
    for (i = 1; i <= 2000; i++)
      printf "CUSTOMER NUMBER %04d,ACCT-%04d,%d.%02d,12,%02d/15/25,130.25%s\n",
             i, i, 50 + i % 400, i % 100, 1 + i % 12, pad
  }' >"$work/wide.csv"
fi

if [ ! -s "$work/million-bad.csv" ]; then
  { cat "$work/million.csv"; echo "LATE CUSTOMER,LATE-1,99.99,12,02/30/25,130.25"; } >"$work/million-bad.csv"
fi

# run NAME ARGS...: one timed run (its standard input from $input), its figures in one line.
input=/dev/null
run() {
  local name=$1
  shift
  local status=0
  (cd "$work" && /usr/bin/time -v "$program" --printer /dev/null "$@" <"$input") \
    2>"$work/$name.time" || status=$?
  local wall rss user system
  wall=$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/$name.time")
  rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$work/$name.time")
  user=$(sed -n 's/^\s*User time (seconds): //p' "$work/$name.time")
  system=$(sed -n 's/^\s*System time (seconds): //p' "$work/$name.time")
  printf '%-8s %s wall (%s s user, %s s system), %s kB peak resident, exit %s\n' \
    "$name" "$wall" "$user" "$system" "$rss" "$status"
  if [ "$status" != 0 ]; then head -3 "$work/$name.time" | sed 's/^/         /'; fi
}

echo "million.csv: $(stat -c %s "$work/million.csv") bytes; wide.csv: $(stat -c %s "$work/wide.csv") bytes"
run million --csv million.csv
run checked --csv million-bad.csv
run wide --csv wide.csv
input=$work/million.csv
run piped --csv -
if [ "${KESTRANO_BENCH_COMMAS:-}" = 1 ]; then
  if [ ! -s "$work/commas.csv" ]; then
    { echo "name,account,payment,payments,start,final"; head -c 100000000 /dev/zero | tr '\0' ','; } \
      >"$work/commas.csv"
  fi
  input=/dev/null
  run commas --csv commas.csv
fi
