#!/usr/bin/env bash
# Without KQSETUP the program ends at once with a one-line report of error 53
# that names the setup file and where the delivered one is.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_wait_for "EXIT="
e2e_expect_screen no_setup_missing --joined --mask 1 "$(e2e_literal "$E2E_SOURCE")"
report=$(tmux -L "$E2E_SOCKET" capture-pane -p -J -t "$E2E_SESSION" | grep '^Error 53')
case "$report" in
  *"setup file KQSETUP"*"$E2E_SOURCE/data/KQSETUP"*) ;;
  *) fail "the report does not name KQSETUP and the delivered one: $report" ;;
esac
[ "$(e2e_screen | grep -c '^Error')" -eq 1 ] || fail "the report is not one line"
e2e_screen | grep -q "EXIT=0" && fail "the program ended with status 0"
[ -e "$E2E_DIR/KQSETUP" ] && fail "a KQSETUP was created"

# A setup file named with --setup that is not there: the report names it.
e2e_stop
e2e_start --setup OTHER.SET
e2e_wait_for "EXIT="
e2e_expect_screen no_setup_named_missing --joined --mask 1 "$(e2e_literal "$E2E_SOURCE")"
report=$(tmux -L "$E2E_SOCKET" capture-pane -p -J -t "$E2E_SESSION" | grep '^Error 53' || true)
case "$report" in
  *"setup file OTHER.SET in this folder; the delivered one is $E2E_SOURCE/data/KQSETUP"*) ;;
  *) fail "the report does not name the setup file given: $report" ;;
esac

# A setup name that holds controls (an OSC that sets the window's title): the
# report shows them as escapes, and the title stays the terminal's.
e2e_stop
e2e_start --setup $'TITLE\e]2;OWNED\aX.SET'
e2e_wait_for "EXIT="
report=$(tmux -L "$E2E_SOCKET" capture-pane -p -J -t "$E2E_SESSION" | grep '^Error 53' || true)
case "$report" in
  *'setup file TITLE\e]2;OWNED\aX.SET in this folder'*) ;;
  *) fail "the report does not show the name's controls as escapes: $report" ;;
esac
title=$(tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{pane_title}')
[ "$title" != OWNED ] || fail "the setup name set the window's title"

# A setup file that ends early: error 62.
head -n 6 "$E2E_SOURCE/data/KQSETUP" > "$E2E_DIR/KQSETUP"
e2e_stop
e2e_start
e2e_wait_for "EXIT="
e2e_expect_screen no_setup_short --joined --mask 1 "$(e2e_literal "$E2E_SOURCE")"

# Without a terminal: one line, a non-zero status.
out=$(cd "$E2E_DIR" && "$E2E_PROGRAM" < /dev/null 2>&1) && fail "the program succeeded without a terminal"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "not one line: $out"
echo "ok"
