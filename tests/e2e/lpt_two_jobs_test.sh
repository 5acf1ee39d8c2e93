#!/usr/bin/env bash
# Two programs in two terminals print 500 coupons each into one LPT1 file at
# once: both wait while another process holds the printer, then the jobs go
# in one after the other, each whole and in order.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
for name in ALPHA BRAVO; do
  printf '"%s CUSTOMER","A-1001",99.98999786376953,500,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' "$name" \
    > "$E2E_DIR/$name"
done

# The printer held by another process until both jobs wait for it.
: > "$E2E_DIR/LPT1"
(
  exec 9>>"$E2E_DIR/LPT1"
  flock -x 9
  touch "$E2E_DIR/held"
  exec sleep 600
) &
holder=$!
e2e_started "$holder"
for _ in $(seq 1 200); do [ -e "$E2E_DIR/held" ] && break; sleep 0.05; done
[ -e "$E2E_DIR/held" ] || fail "the printer was never held"

for name in ALPHA BRAVO; do
  E2E_SESSION=$name
  e2e_start "$name"
  e2e_wait_for "[Press P-E-M]"
  e2e_keys p
  e2e_wait_for "(Y/N)"
  e2e_keys n
  e2e_wait_for "FORM TYPE AND SIZE"
  e2e_keys 1
  e2e_wait_for "Set PAPER PERF"
done
E2E_SESSION=ALPHA e2e_keys Space
E2E_SESSION=BRAVO e2e_keys Space
sleep 0.5
[ -s "$E2E_DIR/LPT1" ] && fail "a job printed while the printer was held"
kill "$holder"
for name in ALPHA BRAVO; do E2E_SESSION=$name e2e_wait_for "EDIT INFORMATION"; done

# Customer and coupon number of each coupon, in the order printed.
coupons=$(LC_ALL=C sed -n 's/^ *\([A-Z]*\) CUSTOMER *\([0-9]*\) OF 500 .*/\1 \2/p' "$E2E_DIR/LPT1")
job() { for i in $(seq 1 500); do echo "$1 $i"; done; }
[ "$coupons" = "$(job ALPHA; job BRAVO)" ] || [ "$coupons" = "$(job BRAVO; job ALPHA)" ] ||
  fail "the coupons are not two whole jobs one after the other: $(awk '{print $1}' <<<"$coupons" | uniq -c | head)"
echo "ok"
