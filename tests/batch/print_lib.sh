# Helpers for the end-to-end tests of kestrano-print, on top of tests/e2e/lib.sh
# (source that first): the program beside kestrano, sample booklets, and the
# interactive program's print run of a booklet, driven in tmux.

E2E_PRINT=$(dirname "$E2E_PROGRAM")/kestrano-print
[ -x "$E2E_PRINT" ] || { echo "FAIL: no kestrano-print beside $E2E_PROGRAM" >&2; exit 1; }

# Three booklets: 2 payments, 7 from the last day of a month, and 12.
print_samples() {
  printf '"SAMPLE CUSTOMER","A-1001",99.98999786376953,2,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' \
    >"$E2E_DIR/a.bk"
  printf '"SECOND BORROWER","B-2002",250,7,"12/31/90"\r\n0,0,0,0,0\r\n"75.10","","","","",""\r\n' \
    >"$E2E_DIR/b.bk"
  printf '"THIRD PARTY","C-3003",1234.5,12,"06/01/92"\r\n0,0,0,0,0\r\n"1000.00","","","","",""\r\n' \
    >"$E2E_DIR/c.bk"
  # The same three as rows of a loan export.
  printf 'name,account,payment,payments,start,final\r\n%s\r\n%s\r\n%s\r\n' \
    'SAMPLE CUSTOMER,A-1001,99.99,2,01/15/91,130.25' \
    'SECOND BORROWER,B-2002,250.00,7,12/31/90,75.10' \
    'THIRD PARTY,C-3003,"$1,234.50",12,06/01/92,1000.00' >"$E2E_DIR/loans.csv"
}

# interactive_print BOOKLET COPY_KEY PAPER_KEY [OPTIONS...]: the booklet
# printed from the action menu of kestrano with these answers, then quit.
interactive_print() {
  local booklet=$1 copy=$2 paper=$3
  shift 3
  e2e_stop
  e2e_start "$@" "$booklet"
  e2e_wait_for "[Press P-E-M]"
  e2e_keys p
  e2e_wait_for "(Y/N)"
  e2e_keys "$copy"
  e2e_wait_for "FORM TYPE AND SIZE"
  e2e_keys "$paper"
  e2e_wait_for "Set PAPER PERF"
  e2e_keys Space
  e2e_wait_for "EDIT INFORMATION"
  e2e_keys q
  e2e_wait_for "EXIT=0"
}

# Runs kestrano-print in $E2E_DIR; its standard error goes to $E2E_DIR/err
# and its status to PRINT_STATUS.
print_batch() {
  PRINT_STATUS=0
  (cd "$E2E_DIR" && "$E2E_PRINT" "$@") 2>"$E2E_DIR/err" || PRINT_STATUS=$?
}

# Lines FROM to TO (from 1) of a file, as they are.
lines_of() { sed -n "$2,$3p" "$1"; }
