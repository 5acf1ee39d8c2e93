#!/usr/bin/env bash
# The colour screen in a real terminal: menu key 3, scheme 3, Esc. The colour
# screen and then the main menu are drawn bright white on blue, and KQSETUP
# holds 15 and 9 for the three pairs with every other item as it was.
source "$(dirname "$0")/lib.sh"

# Reads capture-pane -e on standard input and fails unless every cell it shows
# is on blue and every character that is not a blank is bright white.
all_bright_white_on_blue() {
  awk '
    function apply(params,   n, p, i) {
      n = split(params, p, ";")
      if (params == "") { n = 1; p[1] = 0 }
      for (i = 1; i <= n; i++) {
        if (p[i] == 0) { fg = "default"; bg = "default"; bold = 0 }
        else if (p[i] == 1) bold = 1
        else if (p[i] == 22) bold = 0
        else if (p[i] == 39) fg = "default"
        else if (p[i] == 49) bg = "default"
        else if ((p[i] >= 30 && p[i] <= 37) || (p[i] >= 90 && p[i] <= 97)) fg = p[i]
        else if ((p[i] >= 40 && p[i] <= 47) || (p[i] >= 100 && p[i] <= 107)) bg = p[i]
        else if ((p[i] == 38 || p[i] == 48) && p[i + 1] == 5) {
          if (p[i] == 38) fg = "5;" p[i + 2]; else bg = "5;" p[i + 2]
          i += 2
        }
      }
    }
    BEGIN { fg = "default"; bg = "default"; bold = 0; bad = 0; shown = 0 }
    {
      line = $0
      while (length(line) > 0) {
        if (substr(line, 1, 2) == "\033[") {
          end = index(line, "m")
          apply(substr(line, 3, end - 3))
          line = substr(line, end + 1)
          continue
        }
        ch = substr(line, 1, 1)
        line = substr(line, 2)
        blue = (bg == 44 || bg == "5;4")
        white = (fg == 97 || fg == "5;15" || (bold && fg == 37))
        if (!blue || (ch != " " && !white)) {
          if (bad < 5) printf "row %d: a cell in fg %s bg %s\n", NR, fg, bg
          bad++
        }
        if (ch != " ") shown++
      }
    }
    END { if (bad > 0 || shown < 100) { printf "%d cells wrong, %d shown\n", bad, shown; exit 1 } }
  '
}

e2e_with_setup
e2e_start
e2e_wait_for "KESTRANO Version 1.1"

e2e_keys 3
e2e_wait_for "SET SCREEN COLORS"
e2e_expect_screen colour_screen
e2e_keys 3
for i in $(seq 1 100); do
  e2e_screen_colours | head -1 | grep -q $'\e\\[44m' && break
  sleep 0.05
done
sleep 0.2
report=$(e2e_screen_colours | all_bright_white_on_blue) || fail "the colour screen is not bright white on blue: $report"
e2e_expect_screen colour_screen  # the same rows in the new colours

e2e_keys Escape
e2e_wait_for "KESTRANO Version 1.1"
sleep 0.2
e2e_expect_screen main_menu
report=$(e2e_screen_colours | all_bright_white_on_blue) || fail "the main menu is not bright white on blue: $report"

[ "$(head -n 1 "$E2E_DIR/KQSETUP")" = $'15,9,15,9,15,9,0,34,46,67,72,59,0\r' ] ||
  fail "KQSETUP line 1 reads: $(head -n 1 "$E2E_DIR/KQSETUP" | od -c | head -3)"
cmp -s <(tail -n +2 "$E2E_DIR/KQSETUP") <(tail -n +2 "$E2E_SOURCE/data/KQSETUP") ||
  fail "KQSETUP lines 2 to 7 changed"

e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
