#!/usr/bin/env bash
# Runs a fuzz target the build made, on its seed inputs, for a bounded time:
# run_fuzz.sh BINARY item_reader|loan_csv [SECONDS, default 20]. A clang build
# with the sanitizers links the target with libFuzzer, which searches for new
# inputs until the time is up; another build replays the seeds once.
set -euo pipefail
binary=$1
target=$2
seconds=${3:-20}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/kestrano-fuzz-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
extra=()
case "$target" in
  item_reader)
    cp "$here/../../data/KQSETUP" "$work/corpus/delivered"
    ;;
  loan_csv)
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
"$binary" -max_total_time="$seconds" -max_len=4096 "${extra[@]}" -print_final_stats=1 \
  "$work/corpus" 2>&1 | tail -n 12
