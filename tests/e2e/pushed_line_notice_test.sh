#!/usr/bin/env bash
# An account of 14 characters runs past the due date's column: the coupon's
# payment line takes a second line and every later coupon prints a line
# further off its perforation. On raw bytes the bytes are printed as ever
# and the run says so, naming the field: kestrano-print on standard error,
# for each such booklet; the screens on the edit screen's bottom row after
# the run. Drawn pages are not said to.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_setup
printf '"SAMPLE CUSTOMER","ACCOUNT-123456",99.98999786376953,3,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' \
  >"$E2E_DIR/long.bk"
e2e_sample_booklet 3

print_batch long.bk SAMPLE long.bk
[ "$PRINT_STATUS" -eq 0 ] || fail "status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
said="kestrano-print: long.bk: the account is too long for its place on the coupon's payment line, which takes a second line from coupon 1 on: every later coupon prints that much further off its perforation"
[ "$(cat "$E2E_DIR/err")" = "$said"$'\n'"$said"$'\n'"kestrano-print: printed 3 booklets (9 coupons) into LPT1" ] ||
  fail "kestrano-print said: $(cat "$E2E_DIR/err")"
# The due date stands on a line of its own under each coupon's payment line.
[ "$(grep -c $'^ *SAMPLE CUSTOMER  *[0-9] OF 3  *ACCOUNT-123456\r$' "$E2E_DIR/LPT1")" -eq 6 ] ||
  fail "the pushed payment lines are not in the bytes"
rm "$E2E_DIR/LPT1"

# The screens: the note after the run, and the bytes kestrano-print gives.
e2e_start long.bk
e2e_wait_for "[Press P-E-M]"
e2e_keys p
e2e_wait_for "(Y/N)"
e2e_keys y
e2e_wait_for "FORM TYPE AND SIZE"
e2e_keys 1
e2e_wait_for "Set PAPER PERF"
e2e_keys Space
e2e_wait_for "EDIT INFORMATION"
e2e_expect_at 25 1 "Later coupons are off their perforations: the account is too long."
e2e_keys q
e2e_wait_for "EXIT=0"
mv "$E2E_DIR/LPT1" "$E2E_DIR/screens.prn"
print_batch long.bk
cmp "$E2E_DIR/LPT1" "$E2E_DIR/screens.prn" || fail "kestrano-print and the screens printed other bytes"

# Pages drawn from the same booklet: nothing said but what was printed.
mkdir "$E2E_DIR/pdf"
print_batch --printer pdf:pdf long.bk
[ "$PRINT_STATUS" -eq 0 ] || fail "pdf: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: printed 1 booklet (3 coupons) as 1 PDF file in pdf" ] ||
  fail "pdf: kestrano-print said: $(cat "$E2E_DIR/err")"
echo "ok"
