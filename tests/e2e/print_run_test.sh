#!/usr/bin/env bash
# A booklet named on the command line printed from the action menu on
# standard paper with the copy line: the three questions, then the edit
# screen; LPT1 holds exactly the fixture's two coupons.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_sample_booklet 2

e2e_start SAMPLE
e2e_wait_for "[Press P-E-M]"
e2e_keys p
e2e_wait_for "printed on this batch ? (Y/N)"
e2e_expect_screen print_copy_question
e2e_keys y
e2e_wait_for "FORM TYPE AND SIZE"
e2e_expect_screen print_paper_question
e2e_keys 1
e2e_wait_for "Set PAPER PERF"
e2e_expect_screen print_alignment
[ -e "$E2E_DIR/LPT1" ] && fail "something was printed before the alignment key"
e2e_keys Space
e2e_wait_for "EDIT INFORMATION"
e2e_expect_screen print_edit_after_run  # the start date as before the run

cmp "$E2E_DIR/LPT1" "$E2E_SOURCE/tests/fixtures/print_standard_cut_2.prn" \
  || fail "LPT1 differs from the fixture print_standard_cut_2.prn"

e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
