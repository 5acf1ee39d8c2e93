#!/usr/bin/env bash
# Printing to CUPS queues of a private scheduler whose printer is a loopback
# listener: a print run is one PDF job titled with the customer, cups-raw:
# delivers the raw bytes unchanged, and a scheduler that is down (24) or a
# queue that is not there (57) shows the error display while the program goes on.
source "$(dirname "$0")/lib.sh"

e2e_with_private_cups coupons

e2e_with_setup
e2e_sample_booklet 7

# print_to DEST: the booklet printed on standard paper, up to the run's start.
print_to() { e2e_print_booklet 1 --printer "$1" SAMPLE; }


print_to cups:coupons
e2e_wait_for "EDIT INFORMATION"
e2e_wait_for "Sent to coupons as job "
id=$(e2e_row 25 | sed -n 's/^Sent to coupons as job \([0-9][0-9]*\) *$/\1/p')
[ -n "$id" ] || fail "the bottom line: $(e2e_row 25)"
e2e_expect_screen cups_edit_sent_to --mask 25 '[0-9]+$'  # the job id
raw_listener_wait_for 1
job=$(find "$RAW_LISTENER_DIR" -name '*.bin' | sort | head -n 1)
head -c 5 "$job" | grep -q "%PDF-" || fail "the job is not a PDF"
[ "$(pdfinfo "$job" | sed -n 's/^Pages: *//p')" = 3 ] || fail "the PDF has not 3 pages"
titled=no
for i in $(seq 1 100); do
  if grep -qa "SAMPLE CUSTOMER (A-1001)" "$PRIVATE_CUPS_DIR"/spool/c* 2>/dev/null; then titled=yes; break; fi
  sleep 0.05
done
[ "$titled" = yes ] || fail "no job titled with the customer: $(ls "$PRIVATE_CUPS_DIR/spool")"
lpstat -W all -o coupons | grep -q "^coupons-$id " || fail "no job $id: $(lpstat -W all -o coupons)"

# The raw bytes, unchanged: those of the same run into a file.
e2e_keys q
e2e_wait_for "EXIT=0"
print_to LPT1
e2e_wait_for "EDIT INFORMATION"
print_to cups-raw:coupons
e2e_wait_for "EDIT INFORMATION"
raw_listener_wait_for 2
job=$(find "$RAW_LISTENER_DIR" -name '*.bin' | sort | tail -n 1)
cmp "$job" "$E2E_DIR/LPT1" || fail "the raw job differs from the printer's bytes"
[ "$(find "$RAW_LISTENER_DIR" -name '*.bin' | wc -l)" -eq 2 ] || fail "not one job a run"

# A queue that is not there: 57; the program goes on to the main menu.
print_to cups:nosuchqueue
e2e_wait_for "Error No. 57"
e2e_expect_screen cups_no_such_queue --mask 24 'kestrano-cups-[A-Za-z0-9]+'  # the scheduler's folder
e2e_keys Enter
e2e_wait_for "Press [1-8]"

# The scheduler down: 24, "Device Timeout".
private_cups_stop_scheduler
e2e_keys e
e2e_wait_for "EDIT INFORMATION"
print_to cups:coupons
e2e_wait_for "Device Timeout"
e2e_expect_screen cups_scheduler_down --mask 23 'kestrano-cups-[A-Za-z0-9]+'  # the scheduler's folder
e2e_keys Enter
e2e_wait_for "Press [1-8]"
e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
