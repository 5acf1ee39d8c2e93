#!/usr/bin/env bash
# A booklet typed at the entry screen, saved, loaded again from the main menu
# (by the directory list), shown and changed on the edit screen; the file on
# disk is compared byte for byte with what the answers give.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_start
e2e_wait_for "KESTRANO Version 1.1"

e2e_keys 1
e2e_wait_for "Enter Customer's Name:"
e2e_expect_screen entry_first_question
e2e_type "SAMPLE CUSTOMER"; e2e_keys Enter
e2e_wait_for "Enter Maximum No. of Payments:"
e2e_type "12"; e2e_keys Enter
e2e_wait_for "Enter Account Name or Number:"
e2e_type "A-1001"; e2e_keys Enter
e2e_wait_for "Enter Starting Date (MM/DD/YY):"
e2e_type "01/15/91"; e2e_keys Enter
e2e_wait_for "Enter Regular Payment:"
e2e_type "99.99"; e2e_keys Enter
e2e_wait_for "Enter Final Payment:"
e2e_type "130.25"; e2e_keys Enter
e2e_wait_for "[ESC] Return to Menu"

e2e_expect_screen entry_answered  # the menu stays above the entries

e2e_keys s
e2e_wait_for "Enter Filename:"
e2e_expect_screen entry_file_name
e2e_type "mybook"; e2e_keys Enter
e2e_wait_for "[Press P-E-M]"
e2e_expect_screen action_menu

expected=$(mktemp)
printf '"SAMPLE CUSTOMER","A-1001",99.98999786376953,12,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' > "$expected"
cmp "$expected" "$E2E_DIR/mybook" || fail "the saved file differs from what the answers give"

e2e_keys m
e2e_wait_for "KESTRANO Version 1.1"
e2e_keys 2
e2e_wait_for "Enter Filename:"
e2e_keys Enter  # no name: the directory list and a second prompt
e2e_wait_for "Bytes free"
e2e_expect_screen directory_list --any-order 2 2 18 --mask 3 '[0-9]+ Bytes free'
e2e_type "mybook"; e2e_keys Enter
e2e_wait_for "[Press P-E-M]"

e2e_keys e
e2e_wait_for "EDIT INFORMATION"
e2e_expect_screen edit_loaded

e2e_keys 5
e2e_wait_for "Enter Regular Payment \$"
e2e_expect_screen edit_payment_question
e2e_type "1234.5"; e2e_keys Enter
e2e_wait_for '$ 1,234.50'
e2e_expect_screen edit_payment_changed
e2e_keys Escape
e2e_wait_for "KESTRANO Version 1.1"
e2e_keys q
e2e_wait_for "EXIT=0"
# Nothing was saved after the change: the file is still the one the answers gave.
cmp "$expected" "$E2E_DIR/mybook" || fail "the file changed without a save"
rm -f "$expected"
echo "ok"
