#!/usr/bin/env bash
# What both programs say before any work, byte for byte: --version and --help
# on standard output with status 0, a refused command line or environment in
# one line on standard error with status 2. Both show a control or, outside
# UTF-8, a character past ASCII in a line as an escape.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_setup
printers="use a path (LPT1, /dev/usb/lp0, a FIFO), pdf:DIR, cups, cups:QUEUE or cups-raw:QUEUE"

# Runs PROGRAM with ARGS in the test's folder, standard input not a terminal;
# sets status, out and err (err byte for byte, with its line end).
run_program() {
  status=0
  (cd "$E2E_DIR" && "$@") </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
  out=$(cat "$E2E_DIR/out")
  err=$(cat "$E2E_DIR/err"; echo .)
  err=${err%.}
}

# LOCALE | PROGRAM ARGS | status | the line on standard error, or empty for none
cases=(
  "C.UTF-8|kestrano --version|0|"
  "C.UTF-8|kestrano-print --version|0|"
  "C.UTF-8|kestrano --bogus|2|kestrano: unknown option '--bogus' (see --help)"
  "C.UTF-8|kestrano|2|kestrano: runs only in a terminal, and standard input is not one"
  "C.UTF-8|env KESTRANO_PRINTER=nowhere:y kestrano|2|kestrano: unknown printer 'nowhere:y' in KESTRANO_PRINTER: $printers"
  "C.UTF-8|env KESTRANO_CUPS_TIMEOUT=abc kestrano|2|kestrano: KESTRANO_CUPS_TIMEOUT takes a number of seconds greater than 0 (such as 30 or 2.5), not 'abc'"
  "C.UTF-8|kestrano-print --bogus a.bk|2|kestrano-print: unknown option '--bogus' (see --help)"
  "C.UTF-8|env KESTRANO_CUPS_TIMEOUT=30s kestrano-print --printer cups:coupons a.bk|2|kestrano-print: KESTRANO_CUPS_TIMEOUT takes a number of seconds greater than 0 (such as 30 or 2.5), not '30s' (see --help)"
  "C.UTF-8|env KESTRANO_PRINTER=nowhere:y kestrano-print a.bk|2|kestrano-print: unknown printer 'nowhere:y' in KESTRANO_PRINTER: $printers (see --help)"
  $'C.UTF-8|kestrano-print --b\e[31m|2|kestrano-print: unknown option \'--b\\e[31m\' (see --help)'
  $'C.UTF-8|kestrano --b\e]0;T\a|2|kestrano: unknown option \'--b\\e]0;T\\a\' (see --help)'
  "C|kestrano --é|2|kestrano: unknown option '--\\u00E9' (see --help)"
  "C.UTF-8|kestrano-print --é|2|kestrano-print: unknown option '--é' (see --help)"
  "C|kestrano-print --é|2|kestrano-print: unknown option '--\\u00E9' (see --help)"
)
for case in "${cases[@]}"; do
  IFS='|' read -r locale command expected_status expected_err <<<"$case"
  read -r -a words <<<"$command"
  for i in "${!words[@]}"; do
    case ${words[$i]} in
      kestrano) words[i]=$E2E_PROGRAM ;;
      kestrano-print) words[i]=$E2E_PRINT ;;
    esac
  done
  LC_ALL=$locale run_program "${words[@]}"
  [ "$status" -eq "$expected_status" ] || fail "$command: status $status, not $expected_status"
  if [ -z "$expected_err" ]; then
    [ -z "$err" ] || fail "$command: standard error says: $err"
  else
    [ "$err" = "$expected_err"$'\n' ] || fail "$command: standard error says: $err"
    [ -z "$out" ] || fail "$command: standard output says: $out"
  fi
done

run_program "$E2E_PROGRAM" --version
[ "$out" = "kestrano 1.1" ] || fail "kestrano --version: $out"
run_program "$E2E_PRINT" --version
[ "$out" = "kestrano-print 1.1" ] || fail "kestrano-print --version: $out"

# --help and -h: the usage text whole, ended by a line end, and nothing else.
for program in "$E2E_PROGRAM" "$E2E_PRINT"; do
  name=$(basename "$program")
  run_program "$program" --help
  [ "$status" -eq 0 ] && [ -z "$err" ] || fail "$name --help: status $status, $err"
  [ "$(head -n 1 "$E2E_DIR/out")" = "Usage: $name [OPTIONS] $([ "$name" = kestrano ] && echo "[BOOKLET]" || echo "BOOKLET...")" ] ||
    fail "$name --help begins: $(head -n 1 "$E2E_DIR/out")"
  [ "$(tail -c 1 "$E2E_DIR/out" | od -An -c | tr -d ' ')" = '\n' ] || fail "$name --help: no line end at its end"
  cp "$E2E_DIR/out" "$E2E_DIR/help"
  run_program "$program" -h
  cmp -s "$E2E_DIR/out" "$E2E_DIR/help" || fail "$name -h is not --help"
done
echo "ok"
