#!/usr/bin/env bash
# Ctrl-Z typed into a letterhead line and into a booklet's name reaches the
# program as byte 26 (the terminal is raw, so it stops nothing). Both files
# get a blank for it, since DOS reads byte 26 as the end of a file, and the
# program starts and loads them again.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_start
e2e_wait_for "KESTRANO Version 1.1"
e2e_keys 6
e2e_wait_for "(Y/N)"
e2e_keys Y
e2e_wait_for "2) CHANGE COMPANY LETTERHEAD"
e2e_keys 2
e2e_wait_for "Press [R] to re-type"
e2e_keys R
e2e_wait_for "ENTER COMPANY NAME...........:"
e2e_type "AB"; e2e_keys C-z; e2e_type "CD"
e2e_wait_for "ENTER COMPANY NAME...........: AB→CD"  # byte 26 as the PC shows it
e2e_expect_screen ctrl_z_letterhead_typed
for _ in 1 2 3 4; do e2e_keys Enter; done
e2e_wait_for "COMPANY NAME...........: AB→CD"
e2e_expect_screen ctrl_z_letterhead_shown
e2e_keys Escape
e2e_wait_for "Press [1-2] or [ESC] Menu"
e2e_keys Escape
e2e_wait_for "KESTRANO Version 1.1"

e2e_keys 1
e2e_wait_for "Enter Customer's Name:"
e2e_type "X"; e2e_keys C-z; e2e_type "Y"; e2e_keys Enter
for answer in 12 A-1001 01/15/91 99.99 130.25; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "[ESC] Return to Menu"
e2e_keys s
e2e_wait_for "Enter Filename:"
e2e_type zbook; e2e_keys Enter
e2e_wait_for "[Press P-E-M]"
e2e_keys m
e2e_wait_for "KESTRANO Version 1.1"
e2e_keys q
e2e_wait_for "EXIT=0"

[ "$(sed -n 2p "$E2E_DIR/KQSETUP")" = $'"AB CD","","",""\r' ] || fail "KQSETUP line 2 reads: $(sed -n 2p "$E2E_DIR/KQSETUP" | od -c)"
[ "$(sed -n 1p "$E2E_DIR/zbook")" = $'"X Y","A-1001",99.98999786376953,12,"01/15/91"\r' ] ||
  fail "zbook line 1 reads: $(sed -n 1p "$E2E_DIR/zbook" | od -c)"
if LC_ALL=C grep -q $'\x1a' "$E2E_DIR/KQSETUP" "$E2E_DIR/zbook"; then fail "a file holds byte 26"; fi
e2e_stop

e2e_start
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_screen ctrl_z_main_menu
e2e_keys 2
e2e_wait_for "Enter Filename:"
e2e_type zbook; e2e_keys Enter
e2e_wait_for "[Press P-E-M]"
e2e_keys e
e2e_wait_for "EDIT INFORMATION"
e2e_expect_screen ctrl_z_edit
echo "ok"
