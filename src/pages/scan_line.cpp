/*
 * Builds a coupon's scan line by appending its template's pieces from left to right, each made
 * from the coupon's values or copied as it stands. A check digit is worked out from what has been
 * appended so far, so the order of the pieces matters. The first value that does not fit ends the
 * work with a refusal and an empty line.
 */
#include "pages/scan_line.hpp"

#include <cctype>
#include <charconv>

#include "rules/blanks.hpp"

namespace kestrano {
namespace {

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

std::string digitsOf(std::string_view text) {
  std::string digits;
  for (const char ch : text)
    if (isDigit(ch)) digits += ch;
  return digits;
}

std::string quotedValue(std::string_view value) {
  return "'" + std::string(value) + "'";
}

// The digits right-aligned in `width`, zero-filled; nothing when they do not fit.
std::optional<std::string> zeroFilled(const std::string& digits, int width) {
  // This test must come before the subtraction, which is unsigned and would wrap. In width 6,
  // "1234" becomes "001234"; no digits at all give six zeros.
  if (static_cast<int>(digits.size()) > width) return std::nullopt;
  return std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

// Month, day and two-digit year as MMDDYY; nothing for another text.
std::optional<std::string> sixDigitDate(std::string_view text) {
  std::string out;
  std::vector<std::string> parts(1);
  for (const char ch : withoutEndBlanks(text)) {
    if (isDigit(ch))
      parts.back() += ch;
    else if ((ch == '/' || ch == '-') && !parts.back().empty())
      parts.emplace_back();
    else
      return std::nullopt;
  }
  if (parts.size() != 3) return std::nullopt;
  const auto& month = parts[0];
  const auto& day = parts[1];
  const auto& year = parts[2];
  if (month.size() > 2 || day.size() > 2 || year.size() != 2 || month.empty() || day.empty())
    return std::nullopt;
  return std::string(2 - month.size(), '0') + month + std::string(2 - day.size(), '0') + day + year;
}

}  // namespace

// MarkPlacer sizes the line's band by this sum, so each piece's width has to match the characters
// makeScanLine appends for it.
int ScanLineTemplate::length() const {
  int n = 0;
  for (const ScanLinePiece& piece : pieces) n += piece.width;
  return n;
}

int luhnCheckDigit(std::string_view text) {
  int sum = 0;
  bool doubled = true;  // the rightmost digit is weighted 2
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    // Other characters are skipped without changing whose turn it is to be doubled.
    if (!isDigit(*it)) continue;
    int value = (*it - '0') * (doubled ? 2 : 1);
    // A doubled digit reaches 18 at most, so adding tens and units sums its digits. For "1234" the
    // sum is 8 + 3 + 4 + 1 = 16, and the check digit 4.
    sum += value / 10 + value % 10;
    doubled = !doubled;
  }
  // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
  return (10 - sum % 10) % 10;
}

ScanLineMaking makeScanLine(const ScanLineTemplate& scanLine, const CouponValues& fields) {
  ScanLineMaking made;
  // Clears the part already built, so a caller gets either a whole line or a reason.
  auto refuse = [&made](const ScanLinePiece& piece, const std::string& why) {
    made.refusal = "the scan line's field " + piece.name + " " + why;
    made.line.clear();
    return made;
  };
  for (const ScanLinePiece& piece : scanLine.pieces) {
    std::optional<std::string> value;
    switch (piece.kind) {
      // This and the check digit append directly and go on to the next piece, since they leave
      // value empty for the append after the switch.
      case ScanLinePiece::Kind::copied: made.line += piece.copied; continue;
      case ScanLinePiece::Kind::check:
        made.line += static_cast<char>('0' + luhnCheckDigit(made.line));
        continue;
      case ScanLinePiece::Kind::account: {
        const std::string digits = digitsOf(fields.account);
        value = zeroFilled(digits, piece.width);
        if (!value) {
          return refuse(piece, "cannot hold the account " +
                                   quotedValue(withoutEndBlanks(fields.account)) + " (" +
                                   std::to_string(digits.size()) + " digits)");
        }
        break;
      }
      case ScanLinePiece::Kind::number: {
        const std::string number = std::to_string(fields.number);
        value = zeroFilled(number, piece.width);
        if (!value) return refuse(piece, "cannot hold the coupon number " + quotedValue(number));
        break;
      }
      case ScanLinePiece::Kind::dueDate:
        value = sixDigitDate(fields.dueDate);
        if (!value) {
          return refuse(piece, "cannot hold the due date " +
                                   quotedValue(withoutEndBlanks(fields.dueDate)) +
                                   " (not MM/DD/YY)");
        }
        break;
      case ScanLinePiece::Kind::amount: {
        // A last coupon's final payment is typed: one that is no amount gives zeros.
        if (!fields.amountCents && !fields.last)
          return refuse(
              piece, "cannot hold the amount " + quotedValue(withoutEndBlanks(fields.amountText)));
        // The "0" serves a last coupon alone, as the test above has turned back others without an
        // amount.
        const std::string cents(fields.amountCents.value_or("0"));
        value = zeroFilled(cents, piece.width);
        if (!value) {
          return refuse(piece, "cannot hold the amount " +
                                   quotedValue(withoutEndBlanks(fields.amountText)) + " (" +
                                   std::to_string(cents.size()) + " digits of cents)");
        }
        break;
      }
    }
    made.line += *value;
  }
  return made;
}

}  // namespace kestrano
