#!/usr/bin/env bash
# What kestrano-print says when it cannot do its work: bad usage (status 2, one
# line and the hint), a booklet or a CSV row it cannot read (status 1, a line
# naming each, nothing printed), and a printer that fails part-way (the
# booklet it failed at, how many printed before, nothing after it tried).
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_setup
print_samples

out=$("$E2E_PRINT" --help) || fail "--help: status $?"
for text in "Usage: kestrano-print" "--csv FILE" "--from N" "--render RAWFILE" "KESTRANO_PRINTER" "Exit status"; do
  grep -qF -- "$text" <<<"$out" || fail "--help does not tell of $text"
done
[ "$("$E2E_PRINT" --version)" = "kestrano-print 1.1" ] || fail "--version: $("$E2E_PRINT" --version)"

# ARGUMENTS | what the line says
usage=(
  "--bogus a.bk|unknown option '--bogus'"
  "a.bk --paper|--paper needs a value"
  "--paper=glossy a.bk|--paper takes standard, blank or printed"
  "|no booklets to print"
  "--from 0 a.bk|--from takes a coupon number"
  "--from 4 --to 3 a.bk|--from 4 is after --to 3"
  "--csv loans.csv a.bk|--csv takes the booklets from its file"
  "--render LPT1|--render needs -o"
  "--printer nowhere:x a.bk|unknown printer 'nowhere:x'"
)
for case in "${usage[@]}"; do
  read -r -a words <<<"${case%%|*}"
  print_batch "${words[@]}"
  [ "$PRINT_STATUS" -eq 2 ] || fail "'${case%%|*}': status $PRINT_STATUS, not 2"
  [ "$(wc -l <"$E2E_DIR/err")" -eq 1 ] || fail "'${case%%|*}': not one line: $(cat "$E2E_DIR/err")"
  grep -qF -- "kestrano-print: ${case#*|}" "$E2E_DIR/err" || fail "'${case%%|*}': $(cat "$E2E_DIR/err")"
  grep -qF -- "(see --help)" "$E2E_DIR/err" || fail "'${case%%|*}': no hint: $(cat "$E2E_DIR/err")"
done
PRINT_STATUS=0
(cd "$E2E_DIR" && KESTRANO_PRINTER=nowhere:y "$E2E_PRINT" a.bk) 2>"$E2E_DIR/err" || PRINT_STATUS=$?
[ "$PRINT_STATUS" -eq 2 ] && grep -q "nowhere:y' in KESTRANO_PRINTER" "$E2E_DIR/err" || fail "KESTRANO_PRINTER: $(cat "$E2E_DIR/err")"
[ ! -e "$E2E_DIR/LPT1" ] || fail "bad usage printed"
# --printer wins over KESTRANO_PRINTER.
mkdir "$E2E_DIR/line-pdf" "$E2E_DIR/env-pdf"
PRINT_STATUS=0
(cd "$E2E_DIR" && KESTRANO_PRINTER=pdf:env-pdf "$E2E_PRINT" --printer pdf:line-pdf a.bk) 2>"$E2E_DIR/err" || PRINT_STATUS=$?
[ "$PRINT_STATUS" -eq 0 ] || fail "--printer and KESTRANO_PRINTER: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
[ "$(ls "$E2E_DIR/line-pdf" | wc -l)" -eq 1 ] && [ -z "$(ls "$E2E_DIR/env-pdf")" ] \
  || fail "--printer did not win: line-pdf has $(ls "$E2E_DIR/line-pdf"), env-pdf $(ls "$E2E_DIR/env-pdf")"

# Booklets that cannot be read: every one named, and nothing printed.
mkdir "$E2E_DIR/folder.bk"
printf '"ONLY A NAME","A-1"\r\n' >"$E2E_DIR/short.bk"
print_batch a.bk smith.bk short.bk folder.bk b.bk
[ "$PRINT_STATUS" -eq 1 ] || fail "unreadable booklets: status $PRINT_STATUS"
diff "$E2E_DIR/err" - <<'EOF2' || fail "unreadable booklets: the lines above"
kestrano-print: smith.bk: no such file
kestrano-print: short.bk: not a booklet file: it ends too soon
kestrano-print: folder.bk: cannot be read (no permission, or a folder)
EOF2
[ ! -e "$E2E_DIR/LPT1" ] || fail "a booklet printed although another could not be read"

# A missing setup file names the delivered one; --setup reads another.
mv "$E2E_DIR/KQSETUP" "$E2E_DIR/other-setup"
print_batch a.bk
[ "$PRINT_STATUS" -eq 1 ] && grep -q "^kestrano-print: KQSETUP: no such file (the setup file; .*data/KQSETUP)$" "$E2E_DIR/err" \
  || fail "no setup file: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
print_batch --setup other-setup a.bk
[ "$PRINT_STATUS" -eq 0 ] || fail "--setup: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
cmp "$E2E_DIR/LPT1" "$E2E_SOURCE/tests/fixtures/print_standard_cut_2.prn" || fail "--setup: not the fixture's run"
mv "$E2E_DIR/other-setup" "$E2E_DIR/KQSETUP"
rm "$E2E_DIR/LPT1"

# A CSV with bad rows: each named by its line, nothing printed.
{
  head -n 2 "$E2E_DIR/loans.csv"
  printf 'NO PAYMENT,X-1,,2,01/15/91,1.00\r\n'
  sed -n 3p "$E2E_DIR/loans.csv"
  printf 'BAD DATE,X-2,10.00,2,02/30/91,1.00\r\n'
} >"$E2E_DIR/bad.csv"
print_batch --csv bad.csv
[ "$PRINT_STATUS" -eq 1 ] || fail "bad CSV: status $PRINT_STATUS"
[ "$(wc -l <"$E2E_DIR/err")" -eq 2 ] || fail "bad CSV: not two lines: $(cat "$E2E_DIR/err")"
grep -q "^kestrano-print: bad.csv:3: " "$E2E_DIR/err" && grep -q "^kestrano-print: bad.csv:5: " "$E2E_DIR/err" \
  || fail "bad CSV: the lines are not named: $(cat "$E2E_DIR/err")"
[ ! -e "$E2E_DIR/LPT1" ] || fail "a bad CSV printed"

# The checked rows wait in TMPDIR: one that is not there is named as a folder
# missing, not as a full disk, and nothing prints.
PRINT_STATUS=0
(cd "$E2E_DIR" && TMPDIR="$E2E_DIR/no-such-tmp" "$E2E_PRINT" --csv loans.csv) 2>"$E2E_DIR/err" || PRINT_STATUS=$?
[ "$PRINT_STATUS" -eq 1 ] && grep -q "^kestrano-print: loans.csv: .*temporary file: no such folder" "$E2E_DIR/err" \
  || fail "a missing TMPDIR: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
[ ! -e "$E2E_DIR/LPT1" ] || fail "a CSV printed with nowhere to wait"

# A part past a booklet's last coupon, refused before anything prints.
print_batch --to 7 a.bk b.bk c.bk
[ "$PRINT_STATUS" -eq 1 ] || fail "--to 7: status $PRINT_STATUS"
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: a.bk: --to 7 is past its last coupon (it has 2 coupons)" ] \
  || fail "--to 7: $(cat "$E2E_DIR/err")"
[ ! -e "$E2E_DIR/LPT1" ] || fail "--to 7 printed"

# A printer that refuses at once: a device that is always full.
ln -s /dev/full "$E2E_DIR/LPT1"
print_batch a.bk b.bk
[ "$PRINT_STATUS" -eq 1 ] || fail "/dev/full: status $PRINT_STATUS"
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: a.bk: the printer is out of paper or off line (Printer Not Ready); no booklet before it printed" ] \
  || fail "/dev/full: $(cat "$E2E_DIR/err")"
rm "$E2E_DIR/LPT1"

# A PDF folder that is not there, or is a file; an LPT1 that is a folder, or
# a link to nothing: each named, with what is wrong with it.
touch "$E2E_DIR/a-file"
# --printer | the line after "a.bk: "
printers=(
  "pdf:nowhere|the folder nowhere is not there (Path not found)"
  "pdf:a-file|the folder a-file is a file, not a folder (Path not found)"
  "folder.bk|the printer failed (Device I/O error): folder.bk is a folder"
  "dangling|the printer did not answer (Device Timeout): dangling leads to /nonexistent/lp9, which is not there"
)
ln -s /nonexistent/lp9 "$E2E_DIR/dangling"
for case in "${printers[@]}"; do
  print_batch --printer "${case%%|*}" a.bk
  [ "$PRINT_STATUS" -eq 1 ] || fail "${case%%|*}: status $PRINT_STATUS"
  [ "$(cat "$E2E_DIR/err")" = "kestrano-print: a.bk: ${case#*|}; no booklet before it printed" ] \
    || fail "${case%%|*}: $(cat "$E2E_DIR/err")"
done

# A spooler that takes one job and goes: the second booklet times out, the
# third is not tried, and the first arrived whole.
print_batch --printer alone.prn a.bk
mkfifo "$E2E_DIR/spool"
cat "$E2E_DIR/spool" >"$E2E_DIR/got" &
reader=$!
e2e_started "$reader"
print_batch --printer spool a.bk b.bk c.bk
wait $reader || true
[ "$PRINT_STATUS" -eq 1 ] || fail "a spooler gone: status $PRINT_STATUS"
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: b.bk: the printer did not answer (Device Timeout): no program reads the FIFO spool; 1 booklet before it printed" ] \
  || fail "a spooler gone: $(cat "$E2E_DIR/err")"
cmp "$E2E_DIR/got" "$E2E_DIR/alone.prn" || fail "the spooler did not get a.bk's job whole"
echo "ok"
