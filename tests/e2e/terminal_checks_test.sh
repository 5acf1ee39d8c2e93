#!/usr/bin/env bash
# The terminal is checked before it is taken: one that cannot move the cursor,
# or that the system does not know, is refused with one line and status 2.
# Outside UTF-8 the frames are the terminal's line drawing, and plain ASCII
# on a terminal that has none; never bytes the terminal cannot show.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
advice="; use a terminal such as xterm or a Linux console"
for case in "dumb|cannot move the cursor" "kq-no-such-terminal|is not one this system knows"; do
  term=${case%%|*} why=${case#*|}
  e2e_pane 80 25 "TERM=$term $(printf '%q' "$E2E_PROGRAM") 2>refusal"
  e2e_wait_for "EXIT="
  e2e_expect_shell_only 2  # nothing was drawn
  [ "$(cat "$E2E_DIR/refusal")" = "kestrano: the terminal (TERM=$term) $why$advice" ] ||
    fail "TERM=$term: the refusal reads: $(cat "$E2E_DIR/refusal")"
  e2e_stop
done

# The main menu is the golden $1, and no byte of it is outside ASCII.
expect_menu() {
  e2e_expect_screen "$1"
  [ -z "$(e2e_screen | tr -d '\n -~')" ] || fail "the screen holds bytes outside ASCII"
}

# tmux shows a line-drawing cell as its acsc key, inside the shift to that set.
e2e_start_with "LC_ALL=C LANG=C"
e2e_wait_for "KESTRANO Version 1.1"
expect_menu main_menu_line_drawing  # corners lkmj, lines q and x; the heading's double rule q too
e2e_screen_colours | sed -n 4p | grep -q $'\016lqqq' || fail "the frame is not in the terminal's line-drawing set"
e2e_stop

# The same terminal without line drawing, from its own terminfo entry.
infocmp -x xterm-256color | sed -e 's/^xterm-256color|/kq-plain|/' -e 's/\(acsc\|smacs\|rmacs\|enacs\)=[^,]*, *//g' \
  > "$E2E_DIR/kq-plain.src"
tic -x -o "$E2E_DIR/terminfo" "$E2E_DIR/kq-plain.src"
TERMINFO="$E2E_DIR/terminfo" infocmp kq-plain | grep -q acsc && fail "the plain terminal still has line drawing"
e2e_start_with "TERMINFO=$(printf '%q' "$E2E_DIR/terminfo") TERM=kq-plain LC_ALL=C LANG=C"
e2e_wait_for "KESTRANO Version 1.1"
expect_menu main_menu_plain_ascii  # corners +, lines - and |
echo "ok"
