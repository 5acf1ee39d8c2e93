#pragma once

// A page to line forms up with: one sheet of standard paper (its three
// coupons) or one form, laid out as every run lays its coupons out, each
// field holding a pattern of its width at its place: X for letters, 9 for
// digits. To raw destinations its first line is a ruler of printer columns.

#include <optional>
#include <string>
#include <vector>

#include "paper/coupon_layout.hpp"
#include "paper/printer_stream.hpp"
#include "records/booklet.hpp"
#include "records/setup_record.hpp"
#include "rules/paper_kind.hpp"

namespace kestrano {

// The columns 1 to 79 as a line of the printer: a dot a column, + at every
// fifth, the tens' digit at every tenth (1 for column 10, an inch on at 10
// characters to the inch). A line of 80 would wrap on its own.
extern const char* const columnRuler;

class TestPage {
 public:
  TestPage(const SetupRecord& setup, PaperKind paper, bool returnCopy);
  TestPage(const TestPage&) = delete;
  TestPage& operator=(const TestPage&) = delete;

  // Its coupons: three on standard paper, one form otherwise.
  const std::vector<CouponLayout>& coupons() const { return coupons_; }

  // Why its coupons cannot carry the marks the printer draws, or nothing.
  std::optional<std::string> marksRefusal(const PrinterStream& printer) const;

  // The page as one job; a failure throws its DeviceError, as a run's does.
  JobResult print(PrinterStream& printer) const;

 private:
  Booklet booklet_;
  PaperKind paper_;
  std::vector<CouponLayout> coupons_;  // laid out in place: their values point into them
};

}  // namespace kestrano
