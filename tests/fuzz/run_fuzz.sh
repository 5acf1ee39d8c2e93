#!/usr/bin/env bash
# Builds a fuzz target with clang's libFuzzer and the sanitizers and runs it
# for a bounded time: run_fuzz.sh item_reader|loan_csv [SECONDS, default 20].
set -euo pipefail
target=$1
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../../src"
work=$(mktemp -d /tmp/kestrano-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
extra=()
case "$target" in
  item_reader)
    sources=(files/item_format.cpp files/setup_format.cpp console/number_text.cpp console/rounding.cpp
      console/device_error.cpp)
    cp "$here/../../data/KQSETUP" "$work/corpus/delivered"
    ;;
  loan_csv)
    sources=(files/loan_csv.cpp files/csv_reader.cpp files/utf8_to_cp437.cpp console/cp437.cpp
      console/answers.cpp console/number_text.cpp console/rounding.cpp records/money.cpp)
    printf 'name,account,payment,payments,start,final\r\nJohn Smith,A-100,99.99,12,01/15/25,130.25\r\n' \
      >"$work/corpus/plain"
    printf '\xef\xbb\xbfFinal, Start ,payments,notes,PAYMENT,account,name\n"1,300.00",02/29/24,3,"two\nlines","$1,234.50","A ""7""",Jos\xc3\xa9\n\n,,,\n' \
      >"$work/corpus/quoted"
    printf 'name,account,payment,payments,start,final\n,B-2,five,0,13/01/25,"4.50\n' >"$work/corpus/bad"
    cat >"$work/dict" <<'DICT'
"name"
"account"
"payment"
"payments"
"start"
"final"
"\x22"
"\x22\x22"
","
"\x0d\x0a"
"$"
"/"
"02/29/24"
"1/5/2025"
"2025-01-05"
"131,072.01"
"\xc3\xa9"
"\xef\xbb\xbf"
DICT
    extra=(-dict="$work/dict")
    ;;
  *) echo "run_fuzz.sh: no fuzz target '$target'" >&2; exit 2 ;;
esac
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" -I"$here/.." "$here/${target}_fuzz.cpp" "${sources[@]/#/$src/}" -o "$work/fuzz"
"$work/fuzz" -max_total_time="$seconds" -max_len=4096 "${extra[@]}" -print_final_stats=1 \
  "$work/corpus" 2>&1 | tail -n 12
