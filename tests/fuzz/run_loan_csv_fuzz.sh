#!/usr/bin/env bash
# Builds the loan CSV reader's fuzz target with clang's libFuzzer and the
# sanitizers and runs it for a bounded time (seconds, default 20).
set -euo pipefail
seconds=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../../src"
work=$(mktemp -d /tmp/kestrano-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$src" "$here/loan_csv_fuzz.cpp" \
  "$src/files/loan_csv.cpp" "$src/files/csv_reader.cpp" "$src/files/utf8_to_cp437.cpp" \
  "$src/console/cp437.cpp" "$src/console/answers.cpp" "$src/console/number_text.cpp" \
  "$src/console/rounding.cpp" \
  -o "$work/fuzz"
mkdir -p "$work/corpus"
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
"\xc3\xa9"
"\xef\xbb\xbf"
DICT
"$work/fuzz" -max_total_time="$seconds" -max_len=4096 -dict="$work/dict" -print_final_stats=1 \
  "$work/corpus" 2>&1 | tail -n 12
