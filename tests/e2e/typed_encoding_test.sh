#!/usr/bin/env bash
# Typed characters are read by the locale's encoding: under UTF-8 an é is the
# PC's é; under LC_ALL=C its two bytes are no character, so they are refused
# with one tone (the terminal's bell) and the rest of the line and its Enter
# are kept.
source "$(dirname "$0")/lib.sh"

e2e_with_setup

# The customer's name typed with an é in it; the screen that follows is the
# payments prompt only when the name's Enter was taken.
type_name_under() {
  e2e_stop
  e2e_start_with "LC_ALL=$1"
  e2e_wait_for "Choose with the keys shown."
  e2e_keys 1
  e2e_wait_for "Enter Customer's Name:"
  rm -f "$E2E_DIR/terminal.log"
  tmux -L "$E2E_SOCKET" pipe-pane -t "$E2E_SESSION" -o "cat >>$(printf '%q' "$E2E_DIR/terminal.log")"
  e2e_type "abécd"
  e2e_keys Enter
  e2e_wait_for "Enter Maximum No. of Payments:"
  e2e_type "12"
  e2e_keys Enter
  e2e_wait_for "Enter Account Name or Number:"
  tmux -L "$E2E_SOCKET" pipe-pane -t "$E2E_SESSION"  # the log is whole once the pipe is closed
}

bells() { tr -cd '\a' <"$E2E_DIR/terminal.log" | wc -c; }

type_name_under C.UTF-8
e2e_expect_screen typed_name_utf8  # the é kept
[ "$(bells)" -eq 0 ] || fail "a tone for a character of the locale"

type_name_under C
e2e_expect_screen typed_name_c_locale  # its two bytes dropped, the rest kept
[ "$(bells)" -eq 1 ] || fail "$(bells) tones for the two bytes of one character (expected 1)"
echo "ok"
