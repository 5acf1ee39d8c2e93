#!/usr/bin/env bash
# The terminal: a small one is told how to grow and the menu follows the resize;
# SIGTERM and SIGHUP give the terminal back.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_pane 60 20 "$(e2e_program_words TERM=xterm-256color)"
e2e_wait_for "60 x 20."
e2e_expect_screen too_small_60x20
e2e_keys x  # dropped: the terminal is too small
tmux -L "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "KESTRANO Version 1.1"
e2e_expect_screen main_menu  # drawn whole at the new size, the key typed while small not taken as a choice

pid=$(pgrep -f -n "^$E2E_PROGRAM\$")
kill -TERM "$pid"
e2e_wait_for "EXIT=143"
e2e_expect_shell_only 143
[ "$(tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{alternate_on}')" = 0 ] || fail "the terminal is still in the program's screen"

e2e_stop
e2e_start
e2e_wait_for "KESTRANO Version 1.1"
pid=$(pgrep -f -n "^$E2E_PROGRAM\$")
kill -HUP "$pid"
e2e_wait_for "EXIT=129"
e2e_expect_shell_only 129
echo "ok"
