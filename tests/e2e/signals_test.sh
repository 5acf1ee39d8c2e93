#!/usr/bin/env bash
# Signals from outside. At a key wait SIGTERM, SIGHUP and SIGINT end the
# program within a second, as SIGSEGV and SIGQUIT do; during a save that
# waits for its reader the program finishes the save whole and then ends,
# unless a second signal asks again. A print run into a regular LPT1 leaves
# nothing of its job, however it is ended. Every way, the terminal is given back.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
printf '"SAMPLE CUSTOMER","A-1001",99.98999786376953,12,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' \
  > "$E2E_DIR/SAMPLE"

# Waits until the process is blocked opening a FIFO that has no reader.
wait_in_fifo_open() {
  local i
  for i in $(seq 1 200); do
    [ "$(cat "/proc/$1/wchan" 2>/dev/null)" = wait_for_partner ] && return 0
    sleep 0.05
  done
  fail "the program never came to wait for the FIFO's reader"
}

# Saves the booklet loaded from the command line to the FIFO `spool`; sets pid.
start_saving_to_fifo() {
  rm -f "$E2E_DIR/spool"
  mkfifo "$E2E_DIR/spool"
  e2e_start SAMPLE
  e2e_wait_for "[Press P-E-M]"
  pid=$(e2e_pid)
  e2e_started "$pid"  # blocked in the FIFO's open, a hang-up alone would not end it
  e2e_keys e
  e2e_wait_for "EDIT INFORMATION"
  e2e_keys s
  e2e_wait_for "Enter Filename:"
  e2e_type spool
  e2e_keys Enter
  wait_in_fifo_open "$pid"
}

for case in TERM:143 HUP:129 INT:130 SEGV:139 QUIT:131; do
  sig=${case%%:*} status=${case#*:}
  e2e_start_with "ulimit -c 0;"
  e2e_wait_for "KESTRANO Version 1.1"
  e2e_expect_raw
  kill "-$sig" "$(e2e_pid)"
  e2e_wait_within 1000 "EXIT=$status"
  e2e_expect_terminal_given_back "$status"
  e2e_stop
done

start_saving_to_fifo
kill -TERM "$pid"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended with its save still to do"
e2e_expect_screen signals_saving_to_fifo  # still at its save, and still on its screen
cat "$E2E_DIR/spool" > "$E2E_DIR/read-from-spool" &
reader=$!
e2e_started "$reader"
e2e_wait_within 1000 "EXIT=143"
wait "$reader"
cmp "$E2E_DIR/SAMPLE" "$E2E_DIR/read-from-spool" || fail "the FIFO's reader did not get the whole booklet"
e2e_expect_terminal_given_back 143
e2e_stop

start_saving_to_fifo
kill -TERM "$pid"
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "one signal ended the program with its save still to do"
kill -TERM "$pid"
e2e_wait_within 1000 "EXIT=143"
e2e_expect_terminal_given_back 143

# A long print run into a regular LPT1, ended by one signal, by two close
# together (a closing terminal's two hang-ups), or by SIGQUIT: the job under
# way is cut back, and the job before it stays.
e2e_sample_booklet 32767
for case in TERM:143 "HUP HUP:129" QUIT:131; do
  signals=${case%%:*} status=${case#*:}
  printf 'earlier job\r\n' >"$E2E_DIR/LPT1"
  e2e_stop
  e2e_start_with "ulimit -c 0;" SAMPLE
  e2e_wait_for "[Press P-E-M]"
  pid=$(e2e_pid)
  e2e_keys p
  e2e_wait_for "(Y/N)"
  e2e_keys y
  e2e_wait_for "FORM TYPE AND SIZE"
  e2e_keys 1
  e2e_wait_for "Set PAPER PERF"
  e2e_keys Space
  for _ in $(seq 1 1000); do
    [ "$(stat -c %s "$E2E_DIR/LPT1")" -gt 1000000 ] && break
    sleep 0.01
  done
  for signal in $signals; do kill -s "$signal" "$pid"; done
  e2e_wait_within 2000 "EXIT=$status"
  e2e_expect_terminal_given_back "$status"
  [ "$(od -c "$E2E_DIR/LPT1")" = "$(printf 'earlier job\r\n' | od -c)" ] \
    || fail "$signals: LPT1 holds $(stat -c %s "$E2E_DIR/LPT1") bytes, not the job before alone"
done
echo "ok"
