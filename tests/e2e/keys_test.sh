#!/usr/bin/env bash
# A terminal too small for the screens (80 x 24, the size most terminals
# start at) is told how to grow, and the keys typed meanwhile are dropped:
# once it is 80 x 25 the main menu starts as if nothing had been typed (a
# menu choice, a name and a quit typed blind take no effect). Keys typed
# then reach the screens, and Esc answers at once, without waiting to see
# whether a key's sequence follows.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_pane 80 24 "$(e2e_program_words TERM=xterm-256color)"
e2e_wait_for "80 x 24."
e2e_expect_screen too_small_80x24
e2e_keys 1
e2e_type "ABC"
e2e_keys Enter
tmux -L "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x 79 -y 25  # still a column short
e2e_wait_for "79 x 25."
e2e_expect_screen too_small_79x25
e2e_keys q
sleep 0.2
tmux -L "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "KESTRANO Version 1.1"
sleep 0.3  # time for a kept key to act
e2e_expect_screen main_menu

e2e_keys 1
e2e_wait_for "Enter Customer's Name:"
e2e_type "SAMPLE CUSTOMER"
e2e_keys Enter
e2e_type "12"
e2e_keys Enter
e2e_type "A-10"
e2e_wait_for "Enter Account Name or Number:  A-10"
e2e_expect_screen keys_account_typed
e2e_type "01"  # the rest of the account number
e2e_keys Enter
e2e_wait_for "Enter Starting Date (MM/DD/YY):"
e2e_expect_screen keys_account_answered
for answer in 01/15/91 99.99 130.25; do
  e2e_type "$answer"
  e2e_keys Enter
done
e2e_wait_for "[ESC] Return to Menu"
e2e_keys Escape
e2e_wait_within 500 "Choose with the keys shown."
e2e_expect_screen main_menu
echo "ok"
