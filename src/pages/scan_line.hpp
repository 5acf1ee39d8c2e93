#pragma once

// A lockbox scan line: the line of digits that a bank's remittance scanner
// reads from a coupon, made from a template.
//
// A template is fields and characters copied as they stand:
//
//   aN   the account's digits (every other character dropped), right-aligned
//        and zero-filled to N
//   nN   the coupon's number, zero-filled to N
//   d    the coupon's due date as six digits MMDDYY, from the due-date text it
//        prints (month, day and a two-digit year, with or without leading zeros)
//   mN   the amount due on the coupon in cents, zero-filled to N, from the
//        amount itself whatever its printed form; on the last coupon its
//        final payment, zeros when that is empty or no amount
//   c    a Mod 10 check digit (the Luhn rule) over every digit before it
//
// N is 1 to 40. Any other digit, a blank, or one of - . / + < > copies itself;
// any other letter is an unknown field. A value is never cut to fit: a value
// with more digits than its field is refused, naming the field.
//
// The Luhn rule: from the rightmost digit leftwards, weights 2, 1, 2, 1 ...;
// the digits of each product are summed, and the check digit is
// (10 - sum mod 10) mod 10. For 7992739871 the sum is 67, so the digit is 3.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paper/coupon_layout.hpp"

namespace kestrano {

struct ScanLinePiece {
  enum class Kind { copied, account, number, dueDate, amount, check };
  Kind kind = Kind::copied;
  int width = 1;      // characters
  char copied = ' ';  // a copied character
  std::string name;   // as written in the template: "a12", "d", "-"
};

struct ScanLineTemplate {
  std::string text;  // as given
  std::vector<ScanLinePiece> pieces;
  int length() const;  // the characters of every line made from it
};

// The Luhn check digit of the digits in `text` (other characters are skipped).
int luhnCheckDigit(std::string_view text);

// A coupon's scan line, or the reason its values do not fit the template.
struct ScanLineMaking {
  std::string line;
  std::string refusal;  // names the field, such as "a12"
};
ScanLineMaking makeScanLine(const ScanLineTemplate& scanLine, const CouponValues& values);

}  // namespace kestrano
