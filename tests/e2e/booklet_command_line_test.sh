#!/usr/bin/env bash
# A booklet named on the command line is loaded at start-up; a missing one
# leads to the error display, which names the file looked for and where (and
# where the delivered sample is, for SAMPLE), and the main menu.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
printf '"JANE ROE","B-7",125.5,24,"03/01/92"\r\n0,0,0,0,0\r\n"99.50","","","","",""\r\n' > "$E2E_DIR/mybook"

e2e_start "  mybook"
e2e_wait_for "[Press P-E-M]"
e2e_keys e
e2e_wait_for "EDIT INFORMATION"
e2e_expect_screen command_line_booklet
e2e_keys q
e2e_wait_for "EXIT=0"

e2e_stop
e2e_start nobook
e2e_wait_for "Disk File Not Found"
e2e_expect_screen command_line_missing_booklet --mask 24 "$(e2e_literal "$E2E_DIR")"
e2e_keys Enter
e2e_wait_for "KESTRANO Version 1.1"
e2e_keys e  # the booklet is empty
e2e_wait_for "EDIT INFORMATION"
e2e_expect_screen command_line_empty_booklet  # the name kept, no customer
e2e_keys Escape
e2e_wait_for "KESTRANO Version 1.1"
e2e_keys q
e2e_wait_for "EXIT=0"

# The sample, not in this folder: the delivered one (the source tree's, for
# a program that is not installed) is named, with the command that copies it.
e2e_stop
e2e_start SAMPLE
e2e_wait_for "Disk File Not Found"
sample="$E2E_SOURCE/data/SAMPLE"
words=$(e2e_screen | sed -n '20,24p' | tr '\n' ' ' | sed -e 's/  */ /g' -e 's/^ //' -e 's/ $//')
[ "$words" = "No SAMPLE in $E2E_DIR; the delivered sample is $sample (cp $sample . puts a copy here)" ] ||
  fail "the error display says: $words"
echo "ok"
