#!/usr/bin/env bash
# Printing to PDF files: a seven-coupon booklet on standard paper gives one
# PDF of three Letter pages with every word of the raw run at its line and
# column; on blank forms three forms to a sheet, or with --forms single one
# 8.5 x 3.5 in page a form. A paper advance makes no document, and an unknown
# destination is refused at start-up.
source "$(dirname "$0")/lib.sh"
here=$(dirname "$0")

e2e_with_setup
e2e_sample_booklet 7

# print_on PAPER_KEY [OPTIONS...]: the booklet printed, and the program quit.
print_on() {
  local paper=$1
  shift
  e2e_print_booklet "$paper" "$@" SAMPLE
  e2e_wait_for "EDIT INFORMATION"
  e2e_keys q
  e2e_wait_for "EXIT=0"
}

pdf_in() { find "$E2E_DIR/$1" -name '*.pdf'; }
info() { pdfinfo "$1" | sed -n "s/^$2: *//p"; }

# The raw bytes of both papers, for the words' places.
print_on 1
mv "$E2E_DIR/LPT1" "$E2E_DIR/standard.prn"
print_on 2
mv "$E2E_DIR/LPT1" "$E2E_DIR/forms.prn"

mkdir "$E2E_DIR/out"
print_on 1 --printer pdf:out
[ "$(pdf_in out | wc -l)" -eq 1 ] || fail "not one PDF in out/: $(ls "$E2E_DIR/out")"
pdf=$(pdf_in out)
case "$(basename "$pdf")" in A-1001-2*.pdf) ;; *) fail "the file is not named from the account: $pdf" ;; esac
[ "$(info "$pdf" Pages)" = 3 ] || fail "standard paper: $(info "$pdf" Pages) pages, not 3"
info "$pdf" "Page size" | grep -q "612 x 792 pts (letter)" || fail "not Letter: $(info "$pdf" "Page size")"
info "$pdf" Title | grep -q "SAMPLE CUSTOMER (A-1001)" || fail "title: $(info "$pdf" Title)"
python3 "$here/pdf_words.py" "$E2E_DIR/standard.prn" "$pdf" 66 1 0 792 || fail "standard words"
[ ! -e "$E2E_DIR/LPT1" ] || fail "LPT1 was printed to"

mkdir "$E2E_DIR/forms"
print_on 2 --printer pdf:forms
pdf=$(pdf_in forms)
[ "$(info "$pdf" Pages)" = 3 ] || fail "forms three to a sheet: $(info "$pdf" Pages) sheets, not 3"
python3 "$here/pdf_words.py" "$E2E_DIR/forms.prn" "$pdf" 21 3 6 264 || fail "forms words"

mkdir "$E2E_DIR/single"
print_on 2 --printer pdf:single --forms single
pdf=$(pdf_in single)
[ "$(info "$pdf" Pages)" = 7 ] || fail "single forms: $(info "$pdf" Pages) pages, not 7"
info "$pdf" "Page size" | grep -q "612 x 252 pts" || fail "not 8.5 x 3.5 in: $(info "$pdf" "Page size")"
python3 "$here/pdf_words.py" "$E2E_DIR/forms.prn" "$pdf" 21 1 0 252 || fail "single form words"

# A second run never overwrites the first; a paper advance makes no document.
e2e_stop
KESTRANO_PRINTER=pdf:out e2e_start SAMPLE
e2e_wait_for "[Press P-E-M]"
e2e_keys m
e2e_wait_for "Press [1-8]"
e2e_keys f
sleep 0.5
e2e_keys q
e2e_wait_for "EXIT=0"
[ "$(pdf_in out | wc -l)" -eq 1 ] || fail "a paper advance made a document"
print_on 1 --printer pdf:out
[ "$(pdf_in out | wc -l)" -eq 2 ] || fail "the second run did not make a second file"

# The edit screen says, on its bottom line, which file the run made.
mkdir "$E2E_DIR/named"
e2e_print_booklet 1 --printer pdf:named SAMPLE
e2e_wait_for "Saved as named/"
pdf=$(cd "$E2E_DIR" && find named -name '*.pdf')
e2e_expect_at 25 1 "Saved as $pdf"
e2e_expect_screen pdf_edit_saved_as --mask 25 '[0-9]{8}-[0-9]{6}'  # the time in the name
case "$pdf" in named/A-1001-2*-1.pdf) ;; *) fail "the first file is not copy 1: $pdf" ;; esac
e2e_keys q
e2e_wait_for "EXIT=0"

# A key stops a long run into a folder at once, and the folder gets nothing.
e2e_sample_booklet 30000
mkdir "$E2E_DIR/stopped"
e2e_print_booklet 1 --printer pdf:stopped SAMPLE
e2e_wait_for "Press any key to stop printing"
sleep 0.3
started=$(date +%s%N)
e2e_keys x
e2e_wait_for "EDIT INFORMATION"
answered=$((($(date +%s%N) - started) / 1000000))
echo "the stop key answered in ${answered} ms (with the screen's polling)"
[ "$answered" -lt 400 ] || fail "the stop key took ${answered} ms"
[ -z "$(ls -A "$E2E_DIR/stopped")" ] || fail "a stopped run left: $(ls -A "$E2E_DIR/stopped")"
e2e_expect_screen pdf_edit_after_stop  # no file named on the bottom row
e2e_keys q
e2e_wait_for "EXIT=0"
e2e_sample_booklet 7

# A folder that is not there, or is a file: the error display names it above
# the message, where the typed answer does not reach, and the program goes on.
touch "$E2E_DIR/a-file"
for folder in missing a-file; do
  e2e_print_booklet 1 --printer "pdf:$folder" SAMPLE
  e2e_wait_for "Error No. 76"
  e2e_type abcdefgh
  e2e_wait_for "? abcdefgh"
  e2e_expect_screen "pdf_${folder/-/_}_folder"
  e2e_keys Enter
  e2e_wait_for "Press [1-8]"
  e2e_keys q
  e2e_wait_for "EXIT=0"
done

# An LPT1 that is a folder: named, and why.
mkdir "$E2E_DIR/LPT1"
e2e_print_booklet 1 SAMPLE
e2e_wait_for "Error No. 57"
e2e_expect_screen lpt1_a_folder
e2e_keys Enter
e2e_wait_for "Press [1-8]"
e2e_keys q
e2e_wait_for "EXIT=0"
rmdir "$E2E_DIR/LPT1"

out=$(cd "$E2E_DIR" && "$E2E_PROGRAM" --printer nowhere:x 2>&1) && fail "an unknown destination was taken"
printf '%s\n' "$out" | grep -q "nowhere:x" || fail "the refusal does not name it: $out"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "not one line: $out"
echo "ok"
