#!/usr/bin/env bash
# What a lender asks of kestrano-print beyond the coupons: a cover with the
# payment schedule and the address in an envelope's window, one merged file
# with its manifest (and its pages ordered for cutting the stack), and the
# offset that lines the drawing up with a pre-printed form; and the refusals
# of each, which print nothing.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_setup
print_samples
info() { pdfinfo "${@:3}" "$1" | sed -n "s/^$2: *//p"; }
check_pdf() { qpdf --check "$1" >"$E2E_DIR/qpdf" 2>&1 || fail "$1: $(cat "$E2E_DIR/qpdf")"; }
words() { pdftotext -bbox "$@" - | sed -n 's/.*xMin="\([^"]*\)" yMin="\([^"]*\)" xMax="\([^"]*\)" yMax="\([^"]*\)">\(.*\)<\/word>/\1 \2 \3 \4 \5/p'; }
nothing_in() { [ -z "$(ls -A "$E2E_DIR/$1")" ] || fail "$2: $(ls -A "$E2E_DIR/$1")"; }

printf 'name,account,payment,payments,start,final,address1,address2,city,state,zip\r\n%s\r\n%s\r\n' \
  'Sample Customer,A-1001,99.99,40,01/15/91,130.25,12 Elm Street,Apt 3,Springfield,il,62704' \
  'Second Borrower,B-2002,250.00,7,12/31/90,,400 Main St,,Dayton,OH,45402' >"$E2E_DIR/mail.csv"

# The cover: the address inside the window, Letter and A4 (left, right, top, bottom in points).
# MEDIA | window
for case in "letter|72 378 147.6 208.8" "a4|56.69 297.64 127.56 255.12"; do
  IFS='|' read -r media window <<<"$case"
  mkdir "$E2E_DIR/cover-$media"
  print_batch --printer "pdf:cover-$media" --media "$media" --cover --csv mail.csv
  [ "$PRINT_STATUS" -eq 0 ] || fail "cover on $media: $(cat "$E2E_DIR/err")"
  pdf=$(ls "$E2E_DIR/cover-$media"/A-1001-*.pdf)
  check_pdf "$pdf"
  # Two cover pages (40 rows), then fourteen pages of coupons.
  [ "$(info "$pdf" Pages)" = 16 ] || fail "cover on $media: $(info "$pdf" Pages) pages"
  words -f 1 -l 1 "$pdf" >"$E2E_DIR/words"
  read -r left right top bottom <<<"$window"
  found=0
  for word in SAMPLE CUSTOMER 12 ELM STREET APT 3 SPRINGFIELD IL 62704; do
    line=$(awk -v w="$word" -v t="$top" '$5 == w && $2 > t - 20 && $2 < t + 110 { print; exit }' "$E2E_DIR/words")
    [ -n "$line" ] || fail "$media: no $word near the window"
    read -r x0 y0 x1 y1 _ <<<"$line"
    awk -v a="$x0" -v b="$y0" -v c="$x1" -v d="$y1" -v l="$left" -v r="$right" -v t="$top" -v u="$bottom" \
      'BEGIN { exit !(a >= l && c <= r && b >= t && d <= u) }' || fail "$media: $word at $line, outside $window"
    found=$((found + 1))
  done
  [ "$found" -eq 10 ] || fail "$media: $found address words"
  pdftotext -layout -f 1 -l 2 "$pdf" - >"$E2E_DIR/cover.txt"
  grep -q "PAYMENT SCHEDULE" "$E2E_DIR/cover.txt" || fail "$media: no schedule"
  grep -qE "^ +40 +04/15/94 +130\.25$" "$E2E_DIR/cover.txt" || fail "$media: no final row"
  grep -qE "Total of payments: +\\\$4,029\.86" "$E2E_DIR/cover.txt" || fail "$media: no total"
  b=$(ls "$E2E_DIR/cover-$media"/B-2002-*.pdf)
  pdftotext -layout -f 1 -l 1 "$b" - | grep -q "The total cannot be given: the last payment shows no amount." \
    || fail "$media: a booklet without a final payment has a total"
done
# On forms one a page, the cover is a Letter sheet and the forms' pages follow.
mkdir "$E2E_DIR/cover-forms"
print_batch --printer pdf:cover-forms --paper blank --forms single --cover b.bk
[ "$PRINT_STATUS" -eq 0 ] || fail "cover on forms: $(cat "$E2E_DIR/err")"
pdf=$(ls "$E2E_DIR/cover-forms"/*.pdf)
check_pdf "$pdf"
[ "$(info "$pdf" Pages)" = 8 ] || fail "cover on forms: $(info "$pdf" Pages) pages"
[ "$(info "$pdf" "Page    1 size" -f 1 -l 1)" = "612 x 792 pts (letter)" ] || fail "the cover is not Letter"
[ "$(info "$pdf" "Page    2 size" -f 2 -l 2)" = "612 x 252 pts" ] || fail "the forms follow not at their size"
# A booklet file has no address: the cover has no window's lines.
pdftotext -layout -f 1 -l 1 "$pdf" - | grep -q "^ *SECOND BORROWER *$" && fail "an address block without an address"

# A name or address too long for the window is refused with its row; nothing prints.
printf 'name,account,payment,payments,start,final,address1\r\n%s\r\n%s\r\n' \
  'Ann,A-1,10.00,2,01/15/91,,1 Elm' \
  'Ann,A-2,10.00,2,01/15/91,,1234567890 Very Long Street Name Parkway West' >"$E2E_DIR/long.csv"
mkdir "$E2E_DIR/long"
print_batch --printer pdf:long --cover --csv long.csv
[ "$PRINT_STATUS" -eq 1 ] || fail "a long address: status $PRINT_STATUS"
grep -q "^kestrano-print: long.csv:3: the name and address have a line of 45 characters, longer than the 42" "$E2E_DIR/err" \
  || fail "a long address: $(cat "$E2E_DIR/err")"
nothing_in long "a long address printed"
print_batch --printer pdf:long --csv long.csv  # without a cover, the address does not matter
[ "$PRINT_STATUS" -eq 0 ] || fail "a long address without a cover: $(cat "$E2E_DIR/err")"

# The offset moves every word by as much, coupons and cover alike.
mkdir "$E2E_DIR/plain" "$E2E_DIR/moved"
print_batch --printer pdf:plain --cover --payment-code code128 a.bk
print_batch --printer pdf:moved --cover --payment-code code128 --offset 0.1,-0.05 a.bk
[ "$PRINT_STATUS" -eq 0 ] || fail "offset: $(cat "$E2E_DIR/err")"
words "$(ls "$E2E_DIR"/plain/*.pdf)" >"$E2E_DIR/plain.words"
words "$(ls "$E2E_DIR"/moved/*.pdf)" >"$E2E_DIR/moved.words"
[ "$(wc -l <"$E2E_DIR/plain.words")" -gt 100 ] || fail "offset: hardly any words"
paste -d' ' "$E2E_DIR/plain.words" "$E2E_DIR/moved.words" | awk '
  { n++; dx = $6 - $1; dy = $7 - $2
    if ($5 != $10 || dx < 7.19 || dx > 7.21 || dy < -3.61 || dy > -3.59) { print "moved wrongly: " $0; bad = 1 } }
  END { exit bad || n == 0 }' >&2 || fail "the offset did not move every word by 0.1 in right and 0.05 in up"
check_pdf "$(ls "$E2E_DIR"/moved/*.pdf)"
# The drawing beside the words (the payment code, the rules) moved with them:
# at 100 dpi the moved page is the plain one shifted 10 dots right and 5 up.
pdftoppm -r 100 -gray -f 2 -l 2 "$(ls "$E2E_DIR"/plain/*.pdf)" "$E2E_DIR/plain-page"
pdftoppm -r 100 -gray -f 2 -l 2 "$(ls "$E2E_DIR"/moved/*.pdf)" "$E2E_DIR/moved-page"
python3 - "$E2E_DIR"/plain-page*.pgm "$E2E_DIR"/moved-page*.pgm <<'PY' || fail "the page's drawing did not move with the offset"
import sys
def pgm(path):
    data = open(path, "rb").read()
    fields = data.split(maxsplit=4)
    w, h = int(fields[1]), int(fields[2])
    return w, h, fields[4][-w * h:]
w, h, plain = pgm(sys.argv[1])
_, _, moved = pgm(sys.argv[2])
def differing(dx, dy):
    return sum(1 for y in range(20, h - 20) for x in range(20, w - 20)
               if abs(moved[y * w + x] - plain[(y - dy) * w + x - dx]) > 64)
dark = sum(1 for v in plain if v < 128)
shifted, unshifted = differing(10, -5), differing(0, 0)
print(f"dark {dark}, differing shifted {shifted}, unshifted {unshifted}", file=sys.stderr)
sys.exit(0 if dark > 5000 and shifted < dark / 200 and unshifted > dark / 4 else 1)
PY

# One file for the batch, in the order given, with its manifest.
mkdir "$E2E_DIR/day"
print_batch --printer pdf:day --merge day-1 --cover --csv mail.csv
[ "$PRINT_STATUS" -eq 0 ] || fail "merge: $(cat "$E2E_DIR/err")"
[ "$(ls "$E2E_DIR/day")" = "$(printf 'day-1.csv\nday-1.pdf')" ] || fail "merge made: $(ls -A "$E2E_DIR/day")"
grep -q "printed 2 booklets (47 coupons) into day/day-1.pdf, with its manifest day/day-1.csv" "$E2E_DIR/err" \
  || fail "merge: $(cat "$E2E_DIR/err")"
check_pdf "$E2E_DIR/day/day-1.pdf"
[ "$(info "$E2E_DIR/day/day-1.pdf" Pages)" = 20 ] || fail "merge: $(info "$E2E_DIR/day/day-1.pdf" Pages) pages"
diff <(tr -d '\r' <"$E2E_DIR/day/day-1.csv") - <<'CSV' || fail "the manifest"
account,name,first_page,pages,coupons,total_due,first_sheet,first_third
"A-1001","Sample Customer",1,16,40,4029.86,,
"B-2002","Second Borrower",17,4,7,,,
CSV
# Each booklet begins on the page the manifest says: its cover.
pdftotext -layout -f 17 -l 17 "$E2E_DIR/day/day-1.pdf" - | grep -q "Customer:  *Second Borrower" || fail "page 17 is not B-2002's cover"
# Never over a file that is there.
print_batch --printer pdf:day --merge day-1 --csv mail.csv
[ "$PRINT_STATUS" -eq 1 ] && grep -q "day/day-1.pdf is there already" "$E2E_DIR/err" || fail "over a merged file: $(cat "$E2E_DIR/err")"

# Cut and stacked: sheet i's third t holds coupon t*N+i, forms three-up and standard paper.
for paper in blank standard; do
  mkdir "$E2E_DIR/stack-$paper"
  print_batch --printer "pdf:stack-$paper" --paper "$paper" --merge s --cut-stack a.bk b.bk c.bk
  [ "$PRINT_STATUS" -eq 0 ] || fail "cut-stack on $paper: $(cat "$E2E_DIR/err")"
  pdf=$E2E_DIR/stack-$paper/s.pdf
  check_pdf "$pdf"
  [ "$(info "$pdf" Pages)" = 7 ] || fail "cut-stack on $paper: $(info "$pdf" Pages) sheets for 21 coupons"
  # Each coupon's "N OF M" and account by sheet and height, the stacks read one after another.
  for sheet in $(seq 1 7); do pdftotext -layout -f "$sheet" -l "$sheet" "$pdf" - | grep -oE "[0-9]+ OF +[0-9]+ +[A-C]-[0-9]+" | sed "s/^/$sheet /"; done \
    | awk '{ third[$1] = third[$1] + 1; print third[$1], $1, $2 "/" $4 "/" $5 }' | sort -k1,1n -k2,2n | awk '{ print $3 }' >"$E2E_DIR/stacked"
  { for n in 1 2; do echo "$n/2/A-1001"; done; for n in $(seq 1 7); do echo "$n/7/B-2002"; done
    for n in $(seq 1 12); do echo "$n/12/C-3003"; done; } | diff - "$E2E_DIR/stacked" >&2 || fail "cut-stack on $paper: the stacks are out of order"
  diff <(tr -d '\r' <"$E2E_DIR/stack-$paper/s.csv") - <<'CSV' || fail "the cut-stack manifest on $paper"
account,name,first_page,pages,coupons,total_due,first_sheet,first_third
"A-1001","SAMPLE CUSTOMER",1,2,2,230.24,1,1
"B-2002","SECOND BORROWER",3,7,7,1575.10,3,1
"C-3003","THIRD PARTY",3,7,12,14579.50,3,2
CSV
done

# Refusals: each says what is wrong and prints nothing.
mkdir "$E2E_DIR/none"
# ARGUMENTS | status | what is said
refusals=(
  "--merge d a.bk|2|--merge makes one PDF file in a folder: it goes with --printer pdf:DIR, not LPT1"
  "--printer cups:q --merge d a.bk|2|--merge makes one PDF file in a folder"
  "--printer pdf:none --cut-stack a.bk|2|--cut-stack orders the pages of one file"
  "--printer pdf:none --merge d --cut-stack --paper blank --forms single a.bk|2|--cut-stack needs three coupons a sheet"
  "--cover a.bk|2|--cover goes with drawn pages (pdf:DIR or cups[:QUEUE]); LPT1 gets the printer's raw bytes"
  "--printer cups-raw:q --cover a.bk|2|--cover goes with drawn pages"
  "--offset 0.05,-0.1 a.bk|2|--offset goes with drawn pages (pdf:DIR or cups[:QUEUE]); LPT1 gets the printer's raw bytes, which it cannot move"
  "--printer pdf:none --offset 0.6,0 a.bk|2|--offset takes RIGHT,DOWN in inches, each from -0.5 to 0.5"
  "--printer pdf:none --offset 0.1 a.bk|2|--offset takes RIGHT,DOWN"
  "--printer pdf:none --offset=0.1,x a.bk|2|--offset takes RIGHT,DOWN"
)
for case in "${refusals[@]}"; do
  IFS='|' read -r words status said <<<"$case"
  read -r -a args <<<"$words"
  print_batch "${args[@]}"
  [ "$PRINT_STATUS" -eq "$status" ] || fail "$words: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
  grep -qF "kestrano-print: $said" "$E2E_DIR/err" || fail "$words: $(cat "$E2E_DIR/err")"
  [ ! -e "$E2E_DIR/LPT1" ] || fail "$words: LPT1 was written"
  nothing_in none "$words printed"
done
# KESTRANO_PRINTER's raw printer is refused as --printer's is.
(cd "$E2E_DIR" && KESTRANO_PRINTER=cups-raw:q "$E2E_PRINT" --offset 0,0.1 a.bk) 2>"$E2E_DIR/err" && fail "a raw printer of the environment took --offset"
grep -qF "cups-raw" "$E2E_DIR/err" || grep -qF " q gets" "$E2E_DIR/err" || fail "KESTRANO_PRINTER: $(cat "$E2E_DIR/err")"

# A merged batch that fails or is stopped leaves neither file.
{
  echo "name,account,payment,payments,start,final"
  for i in $(seq 1000 1599); do echo "CUSTOMER $i,A-$i,99.99,12,01/15/91,130.25"; done
} >"$E2E_DIR/many.csv"
mkdir "$E2E_DIR/full"
# A file size limit the PDF outgrows: the write fails as on a full disk.
(cd "$E2E_DIR" && trap '' XFSZ && ulimit -f 64 && exec "$E2E_PRINT" --printer pdf:full --merge m --csv many.csv) 2>"$E2E_DIR/err" \
  && fail "a merge past the file size limit succeeded"
grep -q "nothing was made: --merge makes its file and manifest whole or not at all" "$E2E_DIR/err" || fail "full: $(cat "$E2E_DIR/err")"
nothing_in full "a failed merge left"
mkdir "$E2E_DIR/stopped"
(cd "$E2E_DIR" && exec "$E2E_PRINT" --printer pdf:stopped --merge m --csv many.csv) 2>"$E2E_DIR/err" &
pid=$!
for _ in $(seq 1 1000); do
  [ -n "$(ls -A "$E2E_DIR/stopped")" ] && break
  sleep 0.01
done
[ -n "$(ls -A "$E2E_DIR/stopped")" ] || fail "the merge never began its file"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || fail "a stopped merge: status $status: $(cat "$E2E_DIR/err")"
grep -q "ended before the batch was done: nothing was made" "$E2E_DIR/err" || fail "stopped: $(cat "$E2E_DIR/err")"
nothing_in stopped "a stopped merge left"

# The interactive program draws the cover too.
mkdir "$E2E_DIR/screens"
e2e_print_booklet 1 --printer pdf:screens --cover a.bk
e2e_wait_for "Saved as screens/"
e2e_keys q
e2e_wait_for "EXIT=0"
pdf=$(ls "$E2E_DIR"/screens/*.pdf)
pdftotext -layout -f 1 -l 1 "$pdf" - | grep -q "PAYMENT SCHEDULE" || fail "kestrano --cover drew no cover"
[ "$(info "$pdf" Pages)" = 2 ] || fail "kestrano --cover: $(info "$pdf" Pages) pages"
# ... and refuses it, as the offset, for raw bytes.
e2e_stop
e2e_start --cover a.bk
e2e_wait_for "EXIT=2"
e2e_screen | grep -qF -- "--cover goes with drawn pages (pdf:DIR or cups[:QUEUE]); LPT1 gets" || fail "kestrano --cover on LPT1"
e2e_stop
e2e_start --offset 0.1,0.1 --printer cups-raw:q a.bk
e2e_wait_for "EXIT=2"
e2e_screen | grep -qF -- "--offset goes with drawn pages" || fail "kestrano --offset on cups-raw"
echo PASS
