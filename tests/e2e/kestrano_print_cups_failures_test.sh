#!/usr/bin/env bash
# kestrano-print against CUPS queues that fail: each failure ends the run with
# status 1 and one line that names the queue or scheduler and gives CUPS's own
# reason, and nothing of the failed job is left to print. A scheduler that
# stalls amid a job, stops answering (SIGSTOP) or cuts the connection is a
# time-out (24), told after KESTRANO_CUPS_TIMEOUT seconds, here one.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_private_cups coupons
e2e_with_setup
print_samples
export KESTRANO_CUPS_TIMEOUT=1

# expect_failure WHAT TEXT...: the last run failed with status 1, one line, each TEXT in it.
expect_failure() {
  local what=$1 text
  shift
  [ "$PRINT_STATUS" -eq 1 ] || fail "$what: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
  [ "$(wc -l <"$E2E_DIR/err")" -eq 1 ] || fail "$what: not one line: $(cat "$E2E_DIR/err")"
  for text in "$@"; do
    grep -qF -- "$text" "$E2E_DIR/err" || fail "$what: no '$text' in: $(cat "$E2E_DIR/err")"
  done
}
# Nothing waits to print, and the printer got nothing.
expect_nothing_left() {
  local waiting
  waiting=$(lpstat -h "$PRIVATE_CUPS_SOCKET" -W not-completed -o)
  [ -z "$waiting" ] || fail "$1: jobs left to print: $waiting"
  [ -z "$(find "$RAW_LISTENER_DIR" -name '*.bin')" ] || fail "$1: the printer got a job"
}

for dest in cups:coupons cups-raw:coupons; do
  print_batch --printer "${dest%%:*}:nosuchqueue" a.bk b.bk
  expect_failure "$dest, unknown queue" "kestrano-print: a.bk: the printer failed (Device I/O error): " \
    "no print queue nosuchqueue: " "does not exist" "(print scheduler $PRIVATE_CUPS_SOCKET)" "; no booklet before it printed"

  private_cups_run cupsreject -r "out of toner" coupons
  print_batch --printer "$dest" a.bk
  private_cups_run cupsaccept coupons
  expect_failure "$dest, a queue that rejects jobs" "the printer failed (Device I/O error): " \
    "print queue coupons refused the job: " "not accepting jobs" "the queue says: out of toner" "$PRIVATE_CUPS_SOCKET"

  for mode in stall cut; do
    stalling_proxy_start "$mode" 3000
    start=$(e2e_ms)
    CUPS_SERVER=127.0.0.1:$STALLING_PROXY_PORT print_batch --printer "$dest" a.bk b.bk
    took=$(($(e2e_ms) - start))
    expect_failure "$dest, a scheduler that ${mode}s" \
      "kestrano-print: a.bk: the printer did not answer (Device Timeout): " "the print scheduler at 127.0.0.1:$STALLING_PROXY_PORT"
    [ "$took" -lt 4000 ] || fail "$dest, a scheduler that ${mode}s: $took ms"
    expect_nothing_left "$dest, a scheduler that ${mode}s"
  done
done
stalling_proxy_start stall 3000
CUPS_SERVER=127.0.0.1:$STALLING_PROXY_PORT print_batch --printer cups:coupons a.bk
expect_failure "the stalled scheduler's words" "no answer in 1 s from the print scheduler at" "(KESTRANO_CUPS_TIMEOUT sets how long)"

# The job's temporary folder missing is that folder's failure, not a full disk.
TMPDIR=$E2E_DIR/no-such-folder print_batch --printer cups:coupons a.bk
expect_failure "no TMPDIR" "the print job's temporary file in $E2E_DIR/no-such-folder: No such file or directory"
if grep -qF "disk is full" "$E2E_DIR/err"; then fail "no TMPDIR is not a full disk: $(cat "$E2E_DIR/err")"; fi

# A font that is not there is named.
KESTRANO_FONT=$E2E_DIR/no-such-font.ttf print_batch --printer cups:coupons a.bk
expect_failure "no font" "the printer failed (Device I/O error): the font $E2E_DIR/no-such-font.ttf is not there"
# The font is found as the system finds fonts: where fontconfig knows none, its
# family and package are named.
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$E2E_DIR/no-fonts.conf"
FONTCONFIG_FILE=$E2E_DIR/no-fonts.conf print_batch --printer cups:coupons a.bk
expect_failure "no font installed" \
  "the printer failed (Device I/O error): the font DejaVu Sans Mono (fonts-dejavu-core) is not installed"
expect_nothing_left "the failures before"

# No raw control byte reaches standard error: a name that is a terminal
# escape is shown escaped, and a CSV account's cent sign (code page 437 byte
# 0x9B, the 8-bit CSI) is the locale's character.
print_batch $'\e]0;T\a'
expect_failure "a name that is an escape" 'kestrano-print: \e]0;T\a: no such file'
printf 'name,account,payment,payments,start,final\r\nCENT CUSTOMER,A\xc2\xa21,10.00,2,01/15/91,10.00\r\n' >"$E2E_DIR/cent.csv"
LC_ALL=C.UTF-8 print_batch --printer cups:nosuchqueue --csv cent.csv
expect_failure "a cent sign in an account" $'cent.csv booklet 1 (A\xc2\xa21): the printer failed'
if LC_ALL=C grep -q $'\x9b' "$E2E_DIR/err"; then fail "byte 0x9B on standard error: $(od -c "$E2E_DIR/err")"; fi
if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f]' "$E2E_DIR/err"; then fail "a control byte on standard error"; fi

# The scheduler stopped with SIGSTOP: the time-out, then the scheduler killed.
private_cups_pause_scheduler
start=$(e2e_ms)
print_batch --printer cups:coupons a.bk
took=$(($(e2e_ms) - start))
expect_failure "a paused scheduler" "the printer did not answer (Device Timeout): no answer in 1 s from the print scheduler at $PRIVATE_CUPS_SOCKET"
[ "$took" -lt 4000 ] || fail "a paused scheduler: $took ms"
private_cups_kill_scheduler
echo "ok"
