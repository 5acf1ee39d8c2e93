#pragma once

// A coupon laid out once, as a value that every drawing reads: the printer
// stream writes its lines as bytes, the pages draw its cells and place its
// marks from its fields, the preview shows its lines. No drawing reads
// another's output back.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "paper/coupon.hpp"
#include "records/booklet.hpp"
#include "records/setup_record.hpp"

namespace kestrano {

// Lines of printer bytes in one buffer, kept from coupon to coupon: each
// line's bytes as the printer receives them before its line end (a blank
// line is one blank). A printable byte is one cell.
class PrinterLines {
 public:
  int count() const { return static_cast<int>(ends_.size()); }
  std::string_view line(int index) const;
  bool isBlank(int index) const;  // nothing on it that prints
  void clear();

  // For the line layout: the bytes of the line being laid out, and its end.
  void append(const std::uint8_t* bytes, size_t count);
  void lineEnd();
  void appendLine(std::string_view bytes);

 private:
  std::string bytes_;
  std::vector<std::uint32_t> ends_;  // where each line ends in bytes_
};

// A stretch of cells on the coupon's lines: the line (from 0, the coupon's
// first), the first column (from 0) and how many cells.
struct CellSpan {
  int line = -1;  // -1: not on the coupon
  int column = 0;
  int width = 0;
};

// The coupon's fields, by name, where they print.
enum class CouponField : int { name, paymentNumber, paymentCount, account, dueDate, amount };
inline constexpr int couponFieldCount = 6;

// What the coupon says, as values: the marks take these, never the printed text.
struct CouponValues {
  std::string_view name;
  std::string_view account;
  int number = 0;  // the payment number
  int count = 0;   // of the booklet's payments
  std::string_view dueDate;
  bool last = false;
  std::string_view amountText;  // as printed: the regular payment's money, the final as typed
  // The amount in cents, its digits without leading zeros; nothing for a
  // final payment that is not money, or an amount below zero.
  std::optional<std::string_view> amountCents;
  std::string_view finalPayment;  // as typed
};

struct CouponLayout {
  CouponPlace place;
  bool leadBlank = false;  // a blank line before it (the top of a page, the run's first form)
  PrinterLines lines;      // the coupon's own lines, letterhead first
  PrinterLines separator;  // what follows it to the next coupon: the cutting line or blanks
  int paymentLine = 0;     // the payment line's first line, and how many it takes (more
  int paymentLines = 1;    // than one when a field pushes the rest onto a line of its own)
  int cuttingLine = -1;    // the line of the separator that holds the cutting line, or -1
  std::array<CellSpan, couponFieldCount> fields{};
  CouponValues values;

  const CellSpan& field(CouponField which) const { return fields[static_cast<size_t>(which)]; }
  // The field that pushed part of the payment line onto a line of its own, if any.
  std::optional<CouponField> pushedField() const;
  // The field to blame for it: one too wide for its place (an account of 14
  // characters runs past the due date's column, and pushes the due date), or
  // too long for the rest of the line, or one that reached column 80.
  std::optional<CouponField> pushingField() const;
};

// The text of the coupon's payment code, from its values.
std::string couponCodeText(const CouponValues& values);

// The name of a field, for a message: "the name", "the account" ...
std::string_view couponFieldName(CouponField field);

// Lays out the coupons of one run: what every coupon has in common (the
// letterhead and headings, the mail block and copy line, the separator) is
// laid out once, and each coupon's payment line on its own. The setup and
// booklet must not change while it is in use.
class CouponLayouter {
 public:
  CouponLayouter(const SetupRecord& setup, const Booklet& booklet, PaperKind paper,
                 bool returnCopy);

  // The coupon at `place` laid out into `layout`, whose buffers are reused.
  void layOut(const CouponPlace& place, CouponLayout& layout);

 private:
  const SetupRecord& setup_;
  const Booklet& booklet_;
  PrinterLines top_;        // letterhead and headings
  PrinterLines bottom_;     // the mail block to the coupon's end
  PrinterLines separator_;  // between coupons
  int cuttingLine_ = -1;
  std::string regularAmount_;
  std::string countText_;
  std::optional<std::string> regularCents_;
  std::optional<std::string> finalCents_;
};

// The amount of a money text as the program prints it ("$1,234.50", "212.40",
// "150"), in cents: its digits without leading zeros; nothing for a text
// that is not money.
std::optional<std::string> centsOfMoneyText(std::string_view text);

}  // namespace kestrano
