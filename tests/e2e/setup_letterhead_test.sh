#!/usr/bin/env bash
# The letterhead editor in a real terminal: menu key 6, Y, 2, R, a new company
# name and three empty answers, Esc, Esc. The main menu heading is the new name,
# centred, with a double rule as long; KQSETUP holds the new letterhead.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_start
e2e_wait_for "KESTRANO Version 1.1"

e2e_keys 6
e2e_wait_for "ARE YOU SURE YOU WANT TO CHANGE SETUP ? (Y/N)"
e2e_keys Y
e2e_wait_for "2) CHANGE COMPANY LETTERHEAD"
e2e_expect_screen letterhead_menu
e2e_keys 2
e2e_wait_for "CURRENT COMPANY LETTERHEAD"
e2e_expect_screen letterhead_delivered
e2e_keys R
e2e_wait_for "ENTER COMPANY NAME...........:"
e2e_type "NORTHWIND CREDIT UNION"
e2e_wait_for "ENTER COMPANY NAME...........: NORTHWIND CREDIT UNION"
e2e_keys Enter
e2e_wait_for "ENTER COMPANY ADDRESS........:"
e2e_keys Enter
e2e_wait_for "ENTER COMPANY CITY, STATE ZIP:"
e2e_keys Enter
e2e_wait_for "ENTER COMPANY PHONE NUMBER...:"
e2e_keys Enter
e2e_wait_for "COMPANY NAME...........: NORTHWIND CREDIT UNION"
e2e_screen | grep -q "ENTER COMPANY" && fail "the prompts are still shown after the fourth answer"
e2e_expect_screen letterhead_typed
e2e_keys Escape
e2e_wait_for "Press [1-2] or [ESC] Menu"
e2e_keys Escape
e2e_wait_for "KESTRANO Version 1.1"

# 22 characters: centred on column 40 they start in column 29.
e2e_expect_screen letterhead_main_menu
[ "$(sed -n 2p "$E2E_DIR/KQSETUP")" = $'"NORTHWIND CREDIT UNION","","",""\r' ] ||
  fail "KQSETUP line 2 reads: $(sed -n 2p "$E2E_DIR/KQSETUP")"
cmp -s <(sed 2d "$E2E_DIR/KQSETUP") <(sed 2d "$E2E_SOURCE/data/KQSETUP") || fail "other lines of KQSETUP changed"

e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
