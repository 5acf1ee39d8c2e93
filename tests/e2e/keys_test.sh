#!/usr/bin/env bash
# Keys typed while the terminal is too small are kept, in order, and reach
# the screens once it is large enough: the menu key, then the first answers.
# Esc answers at once, without waiting to see whether a key's sequence follows.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_pane 60 20 "$(e2e_program_words TERM=xterm-256color)"
e2e_wait_for "at least 80 columns by 25 rows"
e2e_expect_screen too_small_60x20
e2e_keys 1
e2e_type "SAMPLE CUSTOMER"
e2e_keys Enter
tmux -L "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x 79 -y 25  # still a column short
e2e_wait_for "at least 80 columns by 25 rows"
e2e_type "12"
e2e_keys Enter
e2e_type "A-10"
sleep 0.2
e2e_expect_screen too_small_79x25  # no screen was shown in a terminal too small for it
tmux -L "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "Enter Account Name or Number:  A-10"
e2e_expect_screen keys_kept_while_small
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
