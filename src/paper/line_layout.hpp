#pragma once

// How text lands on the printer's lines: the print head's column (0..79,
// printable characters since the last line end), tabs, the wrap at 80
// columns, numbers and money as the printer prints them. The same rules
// serve the printer stream (bytes to a port) and a coupon's layout (lines
// kept for every drawing), so that both give the same lines.
//
// `Out` takes the bytes: append(bytes, count) for the bytes of a line and
// lineEnd() for a line end.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "records/money.hpp"
#include "rules/number_text.hpp"

namespace kestrano {

inline constexpr int printerLineWidth = 80;

template <class Out>
class LineLayout {
 public:
  explicit LineLayout(Out& out) : out_(out) {}

  int column() const { return column_; }
  void setColumn(int column) { column_ = column; }

  void tab(int column) {
    int target = (column >= 1 && column <= 256) ? column - 1 : 0;
    target %= printerLineWidth;
    if (target < column_) endLine();
    static constexpr std::uint8_t blanks[printerLineWidth] = {
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    if (column_ < target) {
      out_.append(blanks, static_cast<size_t>(target - column_));
      column_ = target;  // the target is at most 79: no wrap
    }
  }

  // A text that does not fit the rest of the line, and fits a line, starts
  // on the next one; a longer one wraps at column 80.
  void text(std::string_view text) {
    const int length = static_cast<int>(text.size());
    if (column_ + length > printerLineWidth && length <= printerLineWidth) endLine();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
      // A run of printable bytes that ends before column 80 goes in at once.
      const size_t room = std::min(static_cast<size_t>(printerLineWidth - column_ - 1), size - i);
      size_t run = 0;
      while (run < room && bytes[i + run] >= 32) ++run;
      out_.append(bytes + i, run);
      column_ += static_cast<int>(run);
      i += run;
      if (i < size) send(bytes[i++]);
    }
  }

  // A whole number of up to seven digits, as counts and payment numbers are,
  // is written out here: numberText's text for it, without building strings.
  void number(double value) {
    if (value <= -1e7 || value >= 1e7 || value != std::trunc(value)) {  // NaN too
      text(numberText(value, 7));
      return;
    }
    char digits[10];  // sign, seven digits, blank
    char* const end = digits + sizeof digits;
    char* first = end;
    *--first = ' ';
    auto magnitude = static_cast<unsigned>(std::fabs(value));
    do {
      *--first = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    *--first = value < 0 ? '-' : ' ';
    text(std::string_view(first, static_cast<size_t>(end - first)));
  }

  void money(float amount) { text(moneyText(amount)); }

  void endLine() {
    out_.lineEnd();
    column_ = 0;
  }

 private:
  void send(std::uint8_t ch) {
    out_.append(&ch, 1);
    if (ch >= 32 && ++column_ == printerLineWidth) endLine();  // the automatic wrap
  }

  Out& out_;
  int column_ = 0;
};

}  // namespace kestrano
