#!/usr/bin/env bash
# Marks asked for on a destination of raw bytes: the notice is on the main
# menu's bottom row at start-up, where it is seen, and nothing is written to
# standard error before the screen is taken.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_start --payment-code qr
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_screen main_menu_payment_code_notice
# Once a key is read the row gives the menu's keys again.
e2e_keys x
e2e_wait_for "Choose with the keys shown."
e2e_expect_screen main_menu  # the notice is gone
e2e_keys q
e2e_wait_for "EXIT=0"
e2e_expect_shell_only 0  # the notice was not written to the terminal outside the screen

# The scan line too, alone or with the payment code.
e2e_stop
e2e_start --scan-line 'a12 n3 d m9 c'
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_screen main_menu_scan_line_notice
e2e_keys q
e2e_wait_for "EXIT=0"
e2e_expect_shell_only 0
e2e_stop
KESTRANO_SCAN_LINE='a12 c' e2e_start --payment-code code128
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_screen main_menu_both_marks_notice
e2e_keys q
e2e_wait_for "EXIT=0"

# A destination that draws pages has nothing to say.
e2e_stop
mkdir "$E2E_DIR/pdf"
e2e_start --payment-code qr --printer "pdf:$E2E_DIR/pdf"
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_screen main_menu
e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
