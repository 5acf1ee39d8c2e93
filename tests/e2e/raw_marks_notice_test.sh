#!/usr/bin/env bash
# Marks asked for on a destination of raw bytes: the notice is on the main
# menu's bottom row at start-up, where it is seen, and nothing is written to
# standard error before the screen is taken.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_start --payment-code qr
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_at 25 1 "The payment code is drawn only on pdf: and cups: pages, not in raw bytes."
# Once a key is read the row gives the menu's keys again.
e2e_keys x
e2e_wait_for "Choose with the keys shown."
e2e_screen | grep -q "drawn only on" && fail "the notice stays after a key"
e2e_keys q
e2e_wait_for "EXIT=0"
e2e_screen | grep -q "payment code" && fail "the notice was written to the terminal outside the screen"

# The scan line too, alone or with the payment code.
e2e_stop
e2e_start --scan-line 'a12 n3 d m9 c'
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_at 25 1 "The scan line is drawn only on pdf: and cups: pages, not in raw bytes."
e2e_keys q
e2e_wait_for "EXIT=0"
e2e_screen | grep -q "scan line" && fail "the scan line's notice was written outside the screen"
e2e_stop
KESTRANO_SCAN_LINE='a12 c' e2e_start --payment-code code128
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_at 25 1 "The payment code and scan line are drawn only on pdf: and cups: pages."
e2e_keys q
e2e_wait_for "EXIT=0"

# A destination that draws pages has nothing to say.
e2e_stop
mkdir "$E2E_DIR/pdf"
e2e_start --payment-code qr --printer "pdf:$E2E_DIR/pdf"
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_at 25 1 "Choose with the keys shown."
e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
