#!/usr/bin/env bash
# Typed characters are read by the locale's encoding: under UTF-8 an é is the
# PC's é; under LC_ALL=C its two bytes are no character, so they are refused
# with one tone (the terminal's bell) and the rest of the line and its Enter
# are kept. A locale without the PC's accented letters (no LANG at all, as
# for a new account) says so once on the main menu's bottom row.
source "$(dirname "$0")/lib.sh"

e2e_with_setup

# The customer's name typed with an é in it; the screen that follows is the
# payments prompt only when the name's Enter was taken. The locale is the
# words $1 before the program; the menu's bottom row is kept in menu_bottom.
type_name_under() {
  e2e_stop
  e2e_start_with "$1"
  e2e_wait_for "KESTRANO Version 1.1"
  sleep 0.1
  menu_bottom=$(e2e_row 25)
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

keys_row="Choose with the keys shown.   F: advance the paper one page.   Q: quit."
expect_menu_bottom() {
  [ "$menu_bottom" = "$(printf '%-80s' "$1")" ] || fail "the menu's bottom row read: $menu_bottom"
}

type_name_under LC_ALL=C.UTF-8
e2e_expect_screen typed_name_utf8  # the é kept
[ "$(bells)" -eq 0 ] || fail "a tone for a character of the locale"
expect_menu_bottom "$keys_row"

for locale in "LC_ALL=C" "env -u LC_ALL -u LC_CTYPE -u LANG"; do
  type_name_under "$locale"
  e2e_expect_screen typed_name_c_locale  # its two bytes dropped, the rest kept
  [ "$(bells)" -eq 1 ] || fail "$locale: $(bells) tones for the two bytes of one character (expected 1)"
  expect_menu_bottom "Locale C cannot type or show accented letters: start with LC_ALL=C.UTF-8."
done
# Said once: after a key the menu's row gives its keys.
e2e_stop
e2e_start_with "LC_ALL=C"
e2e_wait_for "Locale C cannot type"
e2e_keys x
e2e_wait_for "Choose with the keys shown."
echo "ok"
