#!/usr/bin/env bash
# The interactive program while a CUPS scheduler keeps it waiting: the stop key
# ends a run on a scheduler that never answers within a fifth of a second and
# is used up (it shows in no later prompt), and a terminating signal ends the
# program as soon; a scheduler that stalls amid the
# job gives the error display, with the scheduler's words beside it, after
# KESTRANO_CUPS_TIMEOUT seconds, and the job is not printed.
source "$(dirname "$0")/lib.sh"

e2e_with_private_cups coupons
e2e_with_setup
e2e_sample_booklet 7

# print_with WORDS: the booklet printed to cups:coupons by a program started
# with these shell words before it, up to the run's start.
print_with() {
  e2e_stop
  e2e_start_with "$1" --printer cups:coupons SAMPLE
  e2e_wait_for "[Press P-E-M]"
  e2e_keys p
  e2e_wait_for "(Y/N)"
  e2e_keys y
  e2e_wait_for "FORM TYPE AND SIZE"
  e2e_keys 1
  # A destination without a print head may go straight to the run.
  local i
  for i in $(seq 1 200); do
    if e2e_screen | grep -qF "Press any key to stop printing"; then return 0; fi
    if e2e_screen | grep -qF "Set PAPER PERF"; then
      e2e_keys Space
      break
    fi
    sleep 0.05
  done
  e2e_wait_for "Press any key to stop printing"
}

# A peer that takes the connection and never answers, waited for up to 20 s.
print_with "CUPS_SERVER=127.0.0.1:$RAW_LISTENER_PORT KESTRANO_CUPS_TIMEOUT=20"
sleep 0.5  # the program is inside its wait for the scheduler
start=$(e2e_ms)
# The key is S, which the edit screen would take as Save were it left over.
e2e_keys s
e2e_wait_within 2000 "EDIT INFORMATION"
took=$(($(e2e_ms) - start))
echo "the stop key's answer while a silent scheduler is waited for: $took ms (tmux's round trip included)"
[ "$took" -le 400 ] || fail "the stop key took $took ms"
sleep 0.3
e2e_expect_screen cups_edit_after_stop  # the stop key was not read again as Save
e2e_keys s
e2e_wait_for "Enter Filename:"
e2e_expect_screen cups_file_name_after_stop  # the prompt starts empty
e2e_keys Escape

# A terminating signal ends the same wait at once, however long the
# time-out, and the program ends by it with the terminal given back.
for signal in TERM:143 INT:130 HUP:129; do
  print_with "CUPS_SERVER=127.0.0.1:$RAW_LISTENER_PORT KESTRANO_CUPS_TIMEOUT=600"
  sleep 0.5
  kill "-${signal%:*}" "$(e2e_pid)"
  e2e_wait_within 1000 "EXIT=${signal#*:}"
done

# A scheduler that stalls after 3,000 bytes: Device Timeout after a second,
# the scheduler's words beside it; nothing is left to print.
stalling_proxy_start stall 3000
print_with "CUPS_SERVER=127.0.0.1:$STALLING_PROXY_PORT KESTRANO_CUPS_TIMEOUT=1"
e2e_wait_within 4000 "Device Timeout"
e2e_expect_screen cups_scheduler_stalled --mask 23 ':[0-9]+'  # the scheduler's words above the message
e2e_keys Enter
e2e_wait_for "Press [1-8]"
waiting=$(lpstat -h "$PRIVATE_CUPS_SOCKET" -W not-completed -o)
[ -z "$waiting" ] || fail "jobs left to print: $waiting"

# A queue that refuses jobs: 57, and CUPS's reason beside it.
private_cups_run cupsreject -r "out of toner" coupons
print_with ""
e2e_wait_for "Error No. 57"
e2e_expect_screen cups_queue_refused --mask 24 'kestrano-cups-[A-Za-z0-9]+'  # CUPS's reason above the message
e2e_keys Enter
e2e_wait_for "Press [1-8]"
e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
