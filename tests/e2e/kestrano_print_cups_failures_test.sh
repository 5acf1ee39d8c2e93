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

# A job the scheduler printed, whose last answer was lost, is not taken for
# one that did not print: the line names the job and how to look at it.
may_have_printed='job coupons-[0-9]+ may have printed \(lpstat -W completed -o coupons shows whether it did\)'
for dest in cups-raw:coupons cups:coupons; do
  jobs_before=$(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l)
  stalling_proxy_start lose 3  # the job's connection: the queue, Create-Job, the document
  CUPS_SERVER=127.0.0.1:$STALLING_PROXY_PORT print_batch --printer "$dest" a.bk b.bk
  expect_failure "$dest, the document's answer lost" "kestrano-print: a.bk: the printer did not answer (Device Timeout): "
  grep -qE "; $may_have_printed; no booklet before it printed\$" "$E2E_DIR/err" ||
    fail "$dest, the document's answer lost: $(cat "$E2E_DIR/err")"
  raw_listener_wait_for $((jobs_before + 1))  # it did print
  id=$(grep -oE 'job coupons-[0-9]+' "$E2E_DIR/err" | grep -oE '[0-9]+$')
  lpstat -h "$PRIVATE_CUPS_SOCKET" -W completed -o coupons | grep -q "^coupons-$id " ||
    fail "$dest: no completed job $id: $(lpstat -h "$PRIVATE_CUPS_SOCKET" -W completed -o coupons)"
done

# print_signalled SIGNAL READY ARGS...: kestrano-print run with ARGS in the
# test's folder is sent SIGNAL once the shell words READY hold (looked at
# every 10 ms, for up to 10 s), and killed if it has not ended 5 s later;
# sets PRINT_STATUS and took, the ms from the signal to its end.
print_signalled() {
  local signal=$1 ready=$2 pid start
  shift 2
  (cd "$E2E_DIR" && exec "$E2E_PRINT" "$@") 2>"$E2E_DIR/err" &
  pid=$!
  e2e_started "$pid"
  for _ in $(seq 1 1000); do
    eval "$ready" && break
    sleep 0.01
  done
  start=$(e2e_ms)
  kill -s "$signal" "$pid"
  for _ in $(seq 1 500); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -KILL "$pid" 2>/dev/null || true
  PRINT_STATUS=0
  wait "$pid" || PRINT_STATUS=$?
  took=$(($(e2e_ms) - start))
}
# expect_signalled WHAT NUMBER LINE: the last run ended by signal NUMBER within
# 1.5 s (the job's cancelling included), with one line, "kestrano-print: "
# and then the extended regular expression LINE.
expect_signalled() {
  [ "$PRINT_STATUS" -eq $((128 + $2)) ] || fail "$1: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
  [ "$took" -lt 1500 ] || fail "$1: ended $took ms after the signal"
  [ "$(wc -l <"$E2E_DIR/err")" -eq 1 ] && grep -qxE "kestrano-print: $3" "$E2E_DIR/err" ||
    fail "$1: $(cat "$E2E_DIR/err")"
}
export KESTRANO_CUPS_TIMEOUT=600

# The signal while the job's answer is waited for, the scheduler stalled amid
# it: the job is cancelled, and the line says how far the batch came.
for dest in cups-raw:coupons cups:coupons; do
  jobs_before=$(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l)
  stalling_proxy_start stall 3000
  CUPS_SERVER=127.0.0.1:$STALLING_PROXY_PORT print_signalled INT 'sleep 0.5' --printer "$dest" a.bk b.bk
  expect_signalled "$dest, INT, a stalled scheduler" 2 \
    "ended before the batch was done: 0 of 2 booklets printed whole; a\.bk was dropped"
  [ -z "$(lpstat -h "$PRIVATE_CUPS_SOCKET" -W not-completed -o)" ] || fail "$dest, INT: a job is left to print"
  [ "$(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l)" -eq "$jobs_before" ] || fail "$dest, INT: the job printed"
done

# The signal after the job printed and while its answer is waited for: the
# line says it may have printed.
jobs_before=$(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l)
stalling_proxy_start lose 3
CUPS_SERVER=127.0.0.1:$STALLING_PROXY_PORT print_signalled TERM \
  '[ "$(find "$RAW_LISTENER_DIR" -name "*.bin" | wc -l)" -gt "$jobs_before" ]' --printer cups-raw:coupons a.bk b.bk
expect_signalled "TERM, the document's answer lost" 15 \
  "ended before the batch was done: 0 of 2 booklets printed whole; a\.bk was dropped, but $may_have_printed"

# A scheduler that takes the document fast and steadily, never silent long
# enough for a wait to look at the clock (41 MB at 12.8 MB/s): the signal
# between two of its blocks ends the job, which is cancelled, not printed.
printf '"LONG LOAN","L-1",10,32767,"01/15/91"\r\n0,0,0,0,0\r\n"10.00","","","","",""\r\n' >"$E2E_DIR/long.bk"
jobs_before=$(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l)
stalling_proxy_start pace 262144
# Ready once the scheduler's request file holds a tenth of the document.
CUPS_SERVER=127.0.0.1:$STALLING_PROXY_PORT print_signalled TERM \
  '[ -n "$(find "$PRIVATE_CUPS_DIR/spool" -maxdepth 1 -type f -size +4M)" ]' --printer cups-raw:coupons long.bk
expect_signalled "TERM amid the document's blocks" 15 \
  "ended before the batch was done: 0 of 1 booklets printed whole; long\.bk was dropped"
[ -z "$(lpstat -h "$PRIVATE_CUPS_SOCKET" -W not-completed -o)" ] || fail "a job is left to print"
[ "$(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l)" -eq "$jobs_before" ] || fail "the cut job printed"

# The scheduler stopped with SIGSTOP: the time-out; each terminating signal
# ends that wait at once, with how far the batch came; then the scheduler is killed.
private_cups_pause_scheduler
start=$(e2e_ms)
KESTRANO_CUPS_TIMEOUT=1 print_batch --printer cups:coupons a.bk
took=$(($(e2e_ms) - start))
expect_failure "a paused scheduler" "the printer did not answer (Device Timeout): no answer in 1 s from the print scheduler at $PRIVATE_CUPS_SOCKET"
[ "$took" -lt 4000 ] || fail "a paused scheduler: $took ms"
for signal in TERM:15 INT:2 HUP:1; do
  print_signalled "${signal%:*}" 'sleep 0.5' --printer cups:coupons a.bk b.bk
  expect_signalled "$signal, a paused scheduler" "${signal#*:}" \
    "ended before the batch was done: 0 of 2 booklets printed whole; a\.bk was dropped"
done
private_cups_kill_scheduler
echo "ok"
