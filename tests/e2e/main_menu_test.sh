#!/usr/bin/env bash
# The main menu in a real terminal: its rows and columns, the setup question,
# the paper advance into LPT1, and quitting with the terminal restored.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_start
e2e_wait_for "KESTRANO Version 1.1"

e2e_expect_screen main_menu

# The key characters are in the highlight pair (bright white), the choices in light grey.
colours=$(e2e_screen_colours | sed -n 5p)
case "$colours" in
  *$'\e[97m1'* | *$'\e[1m1'* | *$'\e[38;5;15m1'*) ;;
  *) fail "the key 1 is not bright white: $(printf '%q' "$colours")" ;;
esac

e2e_keys 4
e2e_wait_for "ARE YOU SURE YOU WANT TO CHANGE SETUP ? (Y/N)"
e2e_expect_screen main_menu_setup_question
case "$(e2e_screen_colours | sed -n 25p)" in
  *$'\e[5m'* | *$'\e[5;'* | *';5m'* | *';5;'*) ;;
  *) fail "the setup question does not blink: $(e2e_screen_colours | sed -n 25p | od -c | head -5)" ;;
esac
e2e_keys n
sleep 0.3
e2e_expect_screen main_menu  # the question gone

e2e_keys f
for i in $(seq 1 100); do [ -s "$E2E_DIR/LPT1" ] && [ "$(wc -c < "$E2E_DIR/LPT1")" -ge 67 ] && break; sleep 0.05; done
[ "$(wc -c < "$E2E_DIR/LPT1")" -eq 67 ] || fail "LPT1 holds $(wc -c < "$E2E_DIR/LPT1") bytes, not 67"
[ "$(head -c 65 "$E2E_DIR/LPT1" | tr -d '\n' | wc -c)" -eq 0 ] || fail "LPT1 does not start with 65 line feeds"
[ "$(tail -c 2 "$E2E_DIR/LPT1" | od -An -tu1 | tr -s ' ')" = " 13 10" ] || fail "LPT1 does not end with CR LF"

e2e_keys q
e2e_wait_for "EXIT=0"
e2e_expect_shell_only 0  # the program's screen is gone, the shell's line is there
echo "ok"
