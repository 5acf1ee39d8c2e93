#!/usr/bin/env bash
# --render draws captured printer bytes as the pdf: destination draws the
# same run: the fixtures of interactive runs give, word for word at the same
# places, the PDF kestrano-print makes of the same booklet; a PNG is that
# PDF's page as cairo draws it. pdf: makes one file a customer.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"
here=$(dirname "$0")
fixtures=$E2E_SOURCE/tests/fixtures

e2e_with_setup
print_samples
for n in 2 3; do
  printf '"SAMPLE CUSTOMER","A-1001",99.98999786376953,%s,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' \
    "$n" >"$E2E_DIR/s$n.bk"
done

info() { pdfinfo "$1" | sed -n "s/^$2: *//p"; }
# The words of a PDF and their boxes, without the document's information.
words() { pdftotext -bbox "$1" - | sed -n '/<doc>/,$p'; }

# FIXTURE | BOOKLET | the options of both | the printing's own | pages
cases=(
  "print_standard_cut_2.prn|s2.bk|||1"
  "print_standard_cut_2.prn|s2.bk|--media a4||1"
  "print_blank_forms_3.prn|s3.bk|--paper blank||1"
  "print_blank_forms_3.prn|s3.bk|--paper blank --forms single||3"
  "print_printed_forms_3.prn|s3.bk|--paper=printed --forms=single|--no-return-copy|3"
)
n=0
for case in "${cases[@]}"; do
  IFS='|' read -r fixture booklet both own pages <<<"$case"
  read -r -a common <<<"$both"
  read -r -a printing <<<"$own"
  n=$((n + 1))
  mkdir "$E2E_DIR/out$n"
  print_batch --printer "pdf:out$n" "${common[@]}" "${printing[@]}" "$booklet"
  [ "$PRINT_STATUS" -eq 0 ] || fail "$case: printing: $(cat "$E2E_DIR/err")"
  printed=$(find "$E2E_DIR/out$n" -name '*.pdf')
  print_batch --render "$fixtures/$fixture" "${common[@]}" -o "drawn$n.pdf"
  [ "$PRINT_STATUS" -eq 0 ] || fail "$case: --render: $(cat "$E2E_DIR/err")"
  drawn=$E2E_DIR/drawn$n.pdf
  [ "$(info "$drawn" Pages)" = "$pages" ] || fail "$case: $(info "$drawn" Pages) pages, not $pages"
  [ "$(info "$drawn" "Page size")" = "$(info "$printed" "Page size")" ] || fail "$case: the sheets differ"
  diff <(words "$drawn") <(words "$printed") >/dev/null || fail "$case: the words of --render and pdf: differ"
  [ "$(words "$drawn" | grep -c '<word ')" -gt 100 ] || fail "$case: hardly any words"
done
# The check can tell two runs apart: no copy line is not the copy line.
! diff <(words "$E2E_DIR/drawn5.pdf") <(words "$E2E_DIR/drawn4.pdf") >/dev/null || fail "the words of different runs are the same"

# PNG pages at 100 dpi: the PDF's page as cairo draws it.
# PDF | page | picture size
pictures=(
  "drawn1.pdf|1|850x1100"
  "drawn4.pdf|2|850x350"
)
for case in "${pictures[@]}"; do
  IFS='|' read -r pdf page size <<<"$case"
  n=${pdf//[!0-9]/}
  IFS='|' read -r fixture _ both _ <<<"${cases[$((n - 1))]}"
  read -r -a common <<<"$both"
  print_batch --render "$fixtures/$fixture" "${common[@]}" -o "page.png" --page "$page"
  [ "$PRINT_STATUS" -eq 0 ] || fail "$case: $(cat "$E2E_DIR/err")"
  pdftocairo -png -singlefile -r 100 -f "$page" -l "$page" "$E2E_DIR/$pdf" "$E2E_DIR/want"
  match=$(python3 "$E2E_SOURCE/tests/batch/picture_match.py" "$E2E_DIR/page.png" "$E2E_DIR/want.png" 0.0001) \
    || fail "$case: the picture is not the PDF's page: $match"
  [ "${match%%:*}" = "$size" ] || fail "$case: $match"
done
# Another page is another picture.
print_batch --render "$fixtures/print_blank_forms_3.prn" --paper blank -o other.png --page 3
! python3 "$E2E_SOURCE/tests/batch/picture_match.py" "$E2E_DIR/other.png" "$E2E_DIR/want.png" 0.0001 >/dev/null \
  || fail "page 3 is drawn as page 2"

# A page that is not there, an empty file, a missing one: refused, nothing written.
print_batch --render "$fixtures/print_blank_forms_3.prn" --paper blank -o none.png --page 4
[ "$PRINT_STATUS" -eq 1 ] || fail "page 4 of 3: status $PRINT_STATUS"
grep -q "print_blank_forms_3.prn: it has 3 pages, so no page 4$" "$E2E_DIR/err" || fail "page 4 of 3: $(cat "$E2E_DIR/err")"
: >"$E2E_DIR/empty.prn"
print_batch --render empty.prn -o none.pdf
[ "$PRINT_STATUS" -eq 1 ] && [ "$(cat "$E2E_DIR/err")" = "kestrano-print: empty.prn: nothing printed in it to draw" ] \
  || fail "an empty file: $(cat "$E2E_DIR/err")"
print_batch --render nothere.prn -o none.pdf
[ "$(cat "$E2E_DIR/err")" = "kestrano-print: nothere.prn: no such file" ] || fail "a missing file: $(cat "$E2E_DIR/err")"
[ -z "$(find "$E2E_DIR" -name 'none.*')" ] || fail "a refused drawing left a file"

# pdf: one file a customer, named from the account and titled with the customer.
mkdir "$E2E_DIR/many"
print_batch --printer pdf:many a.bk b.bk c.bk
[ "$PRINT_STATUS" -eq 0 ] || fail "pdf:many: $(cat "$E2E_DIR/err")"
[ "$(find "$E2E_DIR/many" -type f | wc -l)" -eq 3 ] || fail "not three files: $(ls -a "$E2E_DIR/many")"
for expected in "A-1001|1|SAMPLE CUSTOMER" "B-2002|3|SECOND BORROWER" "C-3003|4|THIRD PARTY"; do
  IFS='|' read -r account pages name <<<"$expected"
  pdf=$(find "$E2E_DIR/many" -name "$account-*.pdf")
  [ -n "$pdf" ] || fail "no file for $account"
  [ "$(info "$pdf" Pages)" = "$pages" ] || fail "$account: $(info "$pdf" Pages) pages, not $pages"
  [ "$(info "$pdf" Title)" = "$name ($account)" ] || fail "$account: titled $(info "$pdf" Title)"
done
echo "ok"
