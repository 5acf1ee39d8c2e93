#!/usr/bin/env bash
# kestrano-print gives the printer, booklet after booklet, exactly the bytes
# of the interactive print runs with the same answers, on every paper; a part
# of a booklet gives its coupons as the whole run prints them, on whole pages;
# a loan CSV of three rows prints the same three booklets.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_setup
print_samples

# COPY_KEY PAPER_KEY | the options that give the same answers
cases=(
  "y 1|"
  "n 2|--paper blank --no-return-copy"
  "y 3|--paper=printed --return-copy"
)
for case in "${cases[@]}"; do
  keys=${case%%|*}
  read -r -a options <<<"${case#*|}"
  rm -f "$E2E_DIR/LPT1"
  interactive_print a.bk $keys
  interactive_print b.bk $keys
  mv "$E2E_DIR/LPT1" "$E2E_DIR/want.prn"
  print_batch "${options[@]}" a.bk b.bk
  [ "$PRINT_STATUS" -eq 0 ] || fail "keys $keys: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
  # One line says what was printed, and where; nothing else is said.
  [ "$(cat "$E2E_DIR/err")" = "kestrano-print: printed 2 booklets (9 coupons) into LPT1" ] ||
    fail "keys $keys: standard error: $(cat "$E2E_DIR/err")"
  cmp "$E2E_DIR/LPT1" "$E2E_DIR/want.prn" || fail "keys $keys (${options[*]}): LPT1 differs from two interactive runs"
done

# Coupons 3 and 4 of twelve: each as the whole run printed it, on one page
# (two forms) of their own, the first at the top as coupon 1 is.
#   KEYS | OPTIONS | lines of the part | coupon 3 in part, in whole | coupon 4 in part, in whole
ranges=(
  "y 1|--from 3 --to 4|66|2 21 46 65|24 43 68 87"
  "n 2|--paper blank --no-return-copy --from=3 --to=4|42|2 20 44 62|23 41 65 83"
)
for case in "${ranges[@]}"; do
  IFS='|' read -r keys opts total third fourth <<<"$case"
  read -r -a options <<<"$opts"
  rm -f "$E2E_DIR/LPT1"
  interactive_print c.bk $keys
  mv "$E2E_DIR/LPT1" "$E2E_DIR/whole.prn"
  print_batch "${options[@]}" c.bk
  [ "$PRINT_STATUS" -eq 0 ] || fail "$opts: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
  [ "$(wc -l <"$E2E_DIR/LPT1")" -eq "$total" ] || fail "$opts: $(wc -l <"$E2E_DIR/LPT1") lines, not $total"
  for coupon in "3 $third" "4 $fourth"; do
    read -r number from to wholeFrom wholeTo <<<"$coupon"
    diff <(lines_of "$E2E_DIR/LPT1" "$from" "$to") <(lines_of "$E2E_DIR/whole.prn" "$wholeFrom" "$wholeTo") \
      || fail "$opts: coupon $number differs from the whole run's"
    lines_of "$E2E_DIR/LPT1" "$from" "$to" | grep -q " $number OF 12 " || fail "$opts: no coupon $number at $from"
  done
  # The head of the page and the lead of a run are those of coupon 1.
  diff <(lines_of "$E2E_DIR/LPT1" 1 1) <(lines_of "$E2E_DIR/whole.prn" 1 1) || fail "$opts: the first line"
  ! grep -q "1000.00" "$E2E_DIR/LPT1" || fail "$opts: the final payment on a coupon that is not the last"
done

# A lost last coupon carries the final payment, as the whole run's last does.
print_batch --from 12 c.bk
grep -q "1000.00" "$E2E_DIR/LPT1" || fail "--from 12: no final payment"

# The loan CSV: the three booklets, as three interactive runs print them.
rm -f "$E2E_DIR/LPT1"
for booklet in a.bk b.bk c.bk; do interactive_print "$booklet" y 1; done
mv "$E2E_DIR/LPT1" "$E2E_DIR/want.prn"
print_batch --csv loans.csv
[ "$PRINT_STATUS" -eq 0 ] || fail "--csv: status $PRINT_STATUS: $(cat "$E2E_DIR/err")"
cmp "$E2E_DIR/LPT1" "$E2E_DIR/want.prn" || fail "--csv: LPT1 differs from the three interactive runs"
echo "ok"
