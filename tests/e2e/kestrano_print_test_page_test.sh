#!/usr/bin/env bash
# kestrano-print --test-page: one sheet or form whose fields hold patterns at
# the cells the setup's columns give them, read back from the PDF with
# pdftotext -bbox, with the rulers' numbers at their inches and columns; the
# raw bytes with the column ruler on the first line; bad usage and a missing
# setup refused with nothing printed.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_setup

# check_words PDF GRID_TOP PAYMENT_LINE...: every pattern at its cell on each
# payment line (lines from 0 on the grid that starts GRID_TOP points down),
# and the rulers' numbers where they measure.
check_words() {
  pdftotext -bbox "$1" "$E2E_DIR/words.html"
  python3 - "$E2E_DIR/words.html" "${@:2}" <<'PY' || fail "the test page's words are not at their places"
import html, re, sys
text = open(sys.argv[1]).read()
top, lines = float(sys.argv[2]), [int(n) for n in sys.argv[3:]]
words = [(float(a), float(b), float(c), float(d), html.unescape(w)) for a, b, c, d, w in
         re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', text)]
def cell(x, y):
    return int((y - top + 3) // 12), round((x - 18) / 7.2)
found = {(cell(x0, y0), w) for x0, y0, x1, y1, w in words}
# The delivered setup's columns: number 34, account 46, due date 59, amount 67.
patterns = [(3, "X" * 30), (34, "999"), (38, "OF"), (41, "999"), (45, "9" * 12), (58, "99/99/99"),
            (67, "$9,999.99")]
bad = [(line, col, w) for line in lines for col, w in patterns if ((line, col), w) not in found]
# The top ruler's inches, numbered just right of their ticks (those clear of
# the letterhead), and its columns, each tenth numbered inside its cell.
ruler = [(x0, w) for x0, y0, x1, y1, w in words if y1 < 40]
for n in (1, 2, 7, 8):
    if not any(w == str(n) and 72 * n < x0 < 72 * n + 3 for x0, w in ruler): bad.append(("inch", n))
for c in (10, 20, 70, 80):
    left = 18 + 7.2 * (c - 1)
    if not any(w == str(c) and left <= x0 < left + 7.2 for x0, w in ruler): bad.append(("column", c))
# The side ruler's inches down the sheet (those on it), beside their ticks.
side = [((y0 + y1) / 2, w) for x0, y0, x1, y1, w in words if x0 < 30 and y0 > 40]
height = float(re.search(r'<page width="[\d.]+" height="([\d.]+)"', text).group(1))
for n in (n for n in (2, 5, 9) if 72 * n < height - 18):
    if not any(w == str(n) and abs(mid - 72 * n) < 5 for mid, w in side): bad.append(("side inch", n))
if bad:
    print("missing:", bad, file=sys.stderr)
    sys.exit(1)
PY
}

mkdir "$E2E_DIR/out"
print_batch --test-page --printer pdf:out
[ "$PRINT_STATUS" -eq 0 ] || fail "status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
pdf=$(ls "$E2E_DIR"/out/*.pdf)
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: printed a test page into out/$(basename "$pdf")" ] ||
  fail "standard error: $(cat "$E2E_DIR/err")"
pdfinfo "$pdf" | grep -q "^Pages: *1$" || fail "not one sheet: $(pdfinfo "$pdf" | grep Pages)"
check_words "$pdf" 0 10 32 54  # three coupons on a Letter page

# One printed form on a page of its own: its payment line is its tenth line.
rm -f "$E2E_DIR"/out/*
print_batch --test-page --paper printed --forms single --printer pdf:out
[ "$PRINT_STATUS" -eq 0 ] || fail "forms: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
pdf=$(ls "$E2E_DIR"/out/*.pdf)
pdfinfo "$pdf" | grep -q "^Page size: *612 x 252 pts" || fail "not a form's page: $(pdfinfo "$pdf" | grep size)"
check_words "$pdf" 0 9

# Raw: the ruler of columns on the page's first line, the patterns at their columns.
print_batch --test-page
[ "$PRINT_STATUS" -eq 0 ] || fail "raw: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: printed a test page into LPT1" ] ||
  fail "raw: standard error: $(cat "$E2E_DIR/err")"
[ "$(grep -c $'\n' "$E2E_DIR/LPT1")" -eq 66 ] || fail "raw: not one 66-line page"
ruler='....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....'
[ "$(lines_of "$E2E_DIR/LPT1" 1 1)" = "$ruler"$'\r' ] || fail "raw: first line $(lines_of "$E2E_DIR/LPT1" 1 1)"
payment='   XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX 999 OF 999 999999999999 99/99/99 $9,999.99'
for n in 11 33 55; do
  [ "$(lines_of "$E2E_DIR/LPT1" $n $n)" = "$payment"$'\r' ] || fail "raw: line $n $(lines_of "$E2E_DIR/LPT1" $n $n)"
done

# Refused: nothing printed, and why in one line.
rm -f "$E2E_DIR/LPT1"
printf '"A","B",1,2,"01/01/91"\r\n0,0,0,0,0\r\n"1","","","","",""\r\n' >"$E2E_DIR/a.bk"
print_batch --test-page a.bk
[ "$PRINT_STATUS" -eq 2 ] || fail "a booklet with --test-page: status $PRINT_STATUS"
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: --test-page prints a page of patterns, not booklets: name no booklet files or --csv with it (see --help)" ] ||
  fail "a booklet with --test-page: $(cat "$E2E_DIR/err")"
print_batch --test-page --setup NOSUCH
[ "$PRINT_STATUS" -eq 1 ] || fail "a missing setup: status $PRINT_STATUS"
grep -q "^kestrano-print: .*NOSUCH.* (the setup file; --setup FILE names another" "$E2E_DIR/err" ||
  fail "a missing setup: $(cat "$E2E_DIR/err")"
[ -e "$E2E_DIR/LPT1" ] && fail "a refused test page printed"
echo "ok"
