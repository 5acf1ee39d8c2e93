#!/usr/bin/env bash
# kestrano --preview: after the copy line and the paper, the run's coupons on
# the screen one at a time as they will print; the keys step through them,
# Enter prints the very bytes a run without the preview prints, Esc prints
# nothing and goes back to the edit screen. A booklet of 32,767 payments
# goes to its last coupon at once.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_sample_booklet 2

# The questions of a run with the preview, up to its first coupon.
preview_run() {
  e2e_stop
  e2e_start --preview SAMPLE
  e2e_wait_for "[Press P-E-M]"
  e2e_keys p
  e2e_wait_for "(Y/N)"
  e2e_keys y
  e2e_wait_for "FORM TYPE AND SIZE"
  e2e_keys "$1"
  e2e_wait_for "Coupon 1 of"
}

preview_run 1
e2e_expect_screen preview_standard_first
[ -e "$E2E_DIR/LPT1" ] && fail "something was printed while the coupons were shown"
e2e_keys PageDown
e2e_wait_for "Coupon 2 of 2"
e2e_expect_screen preview_standard_last  # the final payment, and the cutting line after it
# Home and End as an xterm sends them (tmux's own are another terminal's).
HOME_KEY=$'\eOH' END_KEY=$'\eOF'
# Each key to its coupon: the payment line tells which one is shown.
for step in "PageUp|1" "n|2" "b|1" "$END_KEY|2" "$HOME_KEY|1" "N|2" "B|1"; do
  case ${step%|*} in n | b | N | B | $'\e'*) e2e_type "${step%|*}" ;; *) e2e_keys "${step%|*}" ;; esac
  e2e_wait_for "Coupon ${step#*|} of 2"
  e2e_expect_at 10 35 "${step#*|} OF 2"
done
e2e_keys Enter
e2e_wait_for "Set PAPER PERF"
e2e_keys Space
e2e_wait_for "EDIT INFORMATION"
cmp "$E2E_DIR/LPT1" "$E2E_SOURCE/tests/fixtures/print_standard_cut_2.prn" ||
  fail "the run after the preview differs from the fixture print_standard_cut_2.prn"
e2e_keys q
e2e_wait_for "EXIT=0"

# Esc from any coupon: the edit screen, and nothing printed.
rm -f "$E2E_DIR/LPT1"
preview_run 2
e2e_expect_at 9 12 "SAMPLE CUSTOMER        1 OF 2"  # a form has no blank line after its letterhead
e2e_keys PageDown
e2e_wait_for "Coupon 2 of 2"
e2e_keys Escape
e2e_wait_for "EDIT INFORMATION"
[ -e "$E2E_DIR/LPT1" ] && fail "Esc from the preview printed: $(wc -c <"$E2E_DIR/LPT1") bytes"
e2e_keys q
e2e_wait_for "EXIT=0"

# 32,767 coupons: End shows the last at once, with its due date 32,766 months on.
e2e_sample_booklet 32767
preview_run 1
e2e_type "$END_KEY"
e2e_wait_within 1000 "Coupon 32767 of 32767"
# The count's five digits push the account onto a line of its own.
e2e_expect_at 10 35 "32767 OF 32767"
e2e_expect_at 11 46 "A-1001       07/15/21   130.25"
e2e_keys PageUp
e2e_wait_within 1000 "Coupon 32766 of 32767"
e2e_expect_at 10 35 "32766 OF 32767"
e2e_expect_at 11 46 "A-1001       06/15/21    \$99.99"
e2e_keys Escape
e2e_wait_for "EDIT INFORMATION"
[ -e "$E2E_DIR/LPT1" ] && fail "Esc from the preview printed"
e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
