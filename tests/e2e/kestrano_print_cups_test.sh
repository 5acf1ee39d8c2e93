#!/usr/bin/env bash
# A CUPS queue of a private scheduler gets one job a customer: raw jobs with
# each booklet's bytes unchanged, or PDF jobs with each booklet's pages; a
# scheduler that is down fails the first booklet, in words.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_private_cups coupons

e2e_with_setup
print_samples

jobs_in_order() { find "$RAW_LISTENER_DIR" -name '*.bin' | sort; }

print_batch --printer cups-raw:coupons a.bk b.bk c.bk
[ "$PRINT_STATUS" -eq 0 ] || fail "cups-raw: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
# The scheduler numbers the jobs of a fresh queue from 1.
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: printed 3 booklets (21 coupons) to the CUPS queue coupons, jobs 1 to 3" ] ||
  fail "cups-raw: standard error: $(cat "$E2E_DIR/err")"
raw_listener_wait_for 3
mapfile -t jobs < <(jobs_in_order)
for i in 0 1 2; do
  booklet=$(printf '%s\n' a.bk b.bk c.bk | sed -n "$((i + 1))p")
  print_batch --printer "alone-$booklet" "$booklet"
  cmp "${jobs[$i]}" "$E2E_DIR/alone-$booklet" || fail "raw job $((i + 1)) is not $booklet's bytes"
done

print_batch --printer cups:coupons --paper blank a.bk b.bk c.bk
[ "$PRINT_STATUS" -eq 0 ] || fail "cups: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
raw_listener_wait_for 6
mapfile -t jobs < <(jobs_in_order)
# Blank forms three to a sheet: 2, 7 and 12 forms.
pages=(1 3 4)
for i in 0 1 2; do
  job=${jobs[$((i + 3))]}
  head -c 5 "$job" | grep -q "%PDF-" || fail "job $((i + 4)) is not a PDF"
  [ "$(pdfinfo "$job" | sed -n 's/^Pages: *//p')" = "${pages[$i]}" ] || fail "job $((i + 4)): not ${pages[$i]} pages"
done
[ "$(jobs_in_order | wc -l)" -eq 6 ] || fail "not one job a customer"

private_cups_stop_scheduler
print_batch --printer cups:coupons a.bk b.bk
[ "$PRINT_STATUS" -eq 1 ] || fail "no scheduler: status $PRINT_STATUS"
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: a.bk: the printer did not answer (Device Timeout): cannot reach the print scheduler at $PRIVATE_CUPS_SOCKET: there is no such socket; no booklet before it printed" ] \
  || fail "no scheduler: $(cat "$E2E_DIR/err")"
echo "ok"
