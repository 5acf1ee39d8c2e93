/*
 * Reads a template of field letters and copied characters into pieces, then fills the pieces from
 * a coupon's fields to make its scan line. readScanLineTemplate settles the widths up front;
 * makeScanLine walks the pieces from left to right and appends each value to the line, so a check
 * digit depends on what the line holds by then. Both report input they cannot use as a refusal
 * text in their result, and makeScanLine then gives no line.
 */
#include "paper/scan_line.hpp"

#include <cctype>
#include <charconv>

namespace kestrano {
namespace {

constexpr int widestField = 40;

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

bool copiesItself(char ch) {
  return isDigit(ch) || ch == ' ' || std::string_view("-./+<>").find(ch) != std::string_view::npos;
}

// Drops all else, so "A-1001" gives "1001". A text without digits gives an empty string, which
// zeroFilled turns into all zeros.
std::string digitsOf(std::string_view text) {
  std::string digits;
  for (const char ch : text)
    if (isDigit(ch)) digits += ch;
  return digits;
}

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string quotedValue(std::string_view value) {
  return "'" + std::string(value) + "'";
}

// The digits right-aligned in `width`, zero-filled; nothing when they do not fit.
std::optional<std::string> zeroFilled(const std::string& digits, int width) {
  if (static_cast<int>(digits.size()) > width) return std::nullopt;
  return std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

// Month, day and two-digit year as MMDDYY; nothing for another text.
std::optional<std::string> sixDigitDate(std::string_view text) {
  std::string out;
  std::vector<std::string> parts(1);
  // A separator opens a new part only after a digit, so "/1/5/91" and "1//5/91" are refused.
  // "1/5/91" gives the parts 1, 5 and 91, and in the end "010591".
  for (const char ch : trimmed(text)) {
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

// An amount as a coupon prints it ("$1,234.50", "212.40", "150") in cents;
// nothing for a text that is not one.
std::optional<std::string> centsOf(std::string_view text) {
  text = trimmed(text);
  if (!text.empty() && text.front() == '$') text.remove_prefix(1);
  std::string whole, decimals;
  bool point = false;
  for (const char ch : text) {
    if (isDigit(ch))
      (point ? decimals : whole) += ch;
    else if (ch == ',' && !point && !whole.empty())
      continue;
    else if (ch == '.' && !point)
      point = true;
    else
      return std::nullopt;
  }
  if (whole.empty() && decimals.empty()) return std::nullopt;
  if (decimals.size() > 2) return std::nullopt;
  // With exactly two decimals the joined digits are cents: "150" becomes "15000" and "2.5" becomes
  // "250".
  decimals.resize(2, '0');
  const size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? "" : whole.substr(lead);
  std::string cents = whole + decimals;
  // Zeros in front would count against the field's width, so "0.05" ends as "5"; an amount of zero
  // keeps one digit, "0".
  const size_t first = cents.find_first_not_of('0');
  return first == std::string::npos ? "0" : cents.substr(first);
}

}  // namespace

int ScanLineTemplate::length() const {
  int n = 0;
  for (const ScanLinePiece& piece : pieces) n += piece.width;
  return n;
}

TemplateReading readScanLineTemplate(std::string_view text) {
  TemplateReading reading;
  ScanLineTemplate scanLine;
  scanLine.text = std::string(text);
  const std::string_view kept = scanLine.text;
  for (size_t i = 0; i < kept.size();) {
    const char ch = kept[i];
    const size_t start = i++;
    ScanLinePiece piece;
    switch (std::tolower(static_cast<unsigned char>(ch))) {
      case 'a': piece.kind = ScanLinePiece::Kind::account; break;
      case 'n': piece.kind = ScanLinePiece::Kind::number; break;
      case 'm': piece.kind = ScanLinePiece::Kind::amount; break;
      case 'd':
        piece.kind = ScanLinePiece::Kind::dueDate;
        piece.width = 6;
        break;
      case 'c': piece.kind = ScanLinePiece::Kind::check; break;
      default:
        if (!copiesItself(ch)) {
          reading.refusal = std::isalpha(static_cast<unsigned char>(ch))
                                ? "unknown field '" + std::string(1, ch) +
                                      "' (the fields are aN, nN, d, mN and c)"
                                : "'" + std::string(1, ch) +
                                      "' is not a field nor a character a scan line prints "
                                      "(digits, blank and - . / + < >)";
          return reading;
        }
        piece.copied = ch;
    }
    const bool sized = piece.kind == ScanLinePiece::Kind::account ||
                       piece.kind == ScanLinePiece::Kind::number ||
                       piece.kind == ScanLinePiece::Kind::amount;
    if (sized) {
      size_t end = i;
      while (end < kept.size() && isDigit(kept[end])) ++end;
      int width = 0;
      std::from_chars(kept.data() + i, kept.data() + end, width);
      // All digits after the letter belong to the width: "a91" asks for 91 and is refused, not
      // read as a9 and a copied 1. Without digits from_chars leaves the width at 0, and more than
      // two are refused even with leading zeros, as in "a009".
      if (end == i || end - i > 2 || width < 1 || width > widestField) {
        reading.refusal = "field '" + std::string(kept.substr(start, end - start)) +
                          "' needs a width of 1 to " + std::to_string(widestField) + ", as in " +
                          std::string(1, ch) + "9";
        return reading;
      }
      piece.width = width;
      i = end;
    } else if (piece.kind != ScanLinePiece::Kind::copied && i < kept.size() && isDigit(kept[i])) {
      // After d or c a digit could be meant as a width or as a character to copy, so it is
      // refused; in "d 6" the blank and the 6 are both copied.
      reading.refusal = "field '" + std::string(1, ch) +
                        "' takes no width: put a blank between it and the digit after it";
      return reading;
    }
    // Taken once the width is read, when i stands past it, so that a refusal can name the piece as
    // typed, such as "a9".
    piece.name = std::string(kept.substr(start, i - start));
    scanLine.pieces.push_back(piece);
  }
  if (scanLine.pieces.empty()) {
    reading.refusal = "the scan line's template is empty";
    return reading;
  }
  reading.scanLine = std::move(scanLine);
  return reading;
}

// Goes from right to left, doubling every other digit and adding the digits of each product; other
// characters are passed over without changing the weights. For "1990" the terms 0, 9, 1 + 8 and 1
// add up to 19, so the check digit is 1.
int luhnCheckDigit(std::string_view text) {
  int sum = 0;
  bool doubled = true;  // the rightmost digit is weighted 2
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (!isDigit(*it)) continue;
    int value = (*it - '0') * (doubled ? 2 : 1);
    sum += value / 10 + value % 10;
    doubled = !doubled;
  }
  return (10 - sum % 10) % 10;
}

ScanLineMaking makeScanLine(const ScanLineTemplate& scanLine, const CouponCodeFields& fields) {
  ScanLineMaking made;
  // Clears what was made so far, so that a refusal never comes with half a line.
  auto refuse = [&made](const ScanLinePiece& piece, const std::string& why) {
    made.refusal = "the scan line's field " + piece.name + " " + why;
    made.line.clear();
    return made;
  };
  for (const ScanLinePiece& piece : scanLine.pieces) {
    std::optional<std::string> value;
    switch (piece.kind) {
      // This kind and the check digit append on their own and continue the loop: value is still
      // empty and must not reach the dereference at its end.
      case ScanLinePiece::Kind::copied: made.line += piece.copied; continue;
      case ScanLinePiece::Kind::check:
        // Covers the digits already in the line, zero fill and earlier check digits included, so
        // it matters where c stands in the template.
        made.line += static_cast<char>('0' + luhnCheckDigit(made.line));
        continue;
      case ScanLinePiece::Kind::account: {
        const std::string digits = digitsOf(fields.account);
        value = zeroFilled(digits, piece.width);
        if (!value) {
          return refuse(piece, "cannot hold the account " + quotedValue(trimmed(fields.account)) +
                                   " (" + std::to_string(digits.size()) + " digits)");
        }
        break;
      }
      case ScanLinePiece::Kind::number:
        value = zeroFilled(digitsOf(fields.paymentNumber), piece.width);
        if (!value)
          return refuse(
              piece, "cannot hold the coupon number " + quotedValue(trimmed(fields.paymentNumber)));
        break;
      case ScanLinePiece::Kind::dueDate:
        value = sixDigitDate(fields.dueDate);
        if (!value) {
          return refuse(piece, "cannot hold the due date " + quotedValue(trimmed(fields.dueDate)) +
                                   " (not MM/DD/YY)");
        }
        break;
      case ScanLinePiece::Kind::amount: {
        const auto cents = centsOf(fields.amount);
        // A last coupon's final payment is typed: one that is no amount gives zeros.
        if (!cents && !fields.finalPayment)
          return refuse(piece, "cannot hold the amount " + quotedValue(trimmed(fields.amount)));
        // With a width of 6, "$99.99" gives "009999".
        value = zeroFilled(cents.value_or("0"), piece.width);
        if (!value) {
          // cents holds a value here, because the "0" used without one fits any width from 1 up,
          // the least the template reader accepts.
          return refuse(piece, "cannot hold the amount " + quotedValue(trimmed(fields.amount)) +
                                   " (" + std::to_string(cents->size()) + " digits of cents)");
        }
        break;
      }
    }
    made.line += *value;
  }
  return made;
}

}  // namespace kestrano
