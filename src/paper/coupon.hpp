#pragma once

// The coupon as the printer receives it, line by line, for the three papers,
// and the lines that separate coupons and pages and end a run.

#include <string>

#include "paper/printer_stream.hpp"
#include "records/booklet.hpp"
#include "records/setup_record.hpp"
#include "rules/paper_kind.hpp"

namespace kestrano {

// Where a coupon stands in its run.
struct CouponPlace {
  int paymentNumber = 1;
  int pagePosition = 1;  // 1 to 3 on standard paper; always 1 on forms
  std::string dueDate;
  PaperKind paperKind = PaperKind::standard;
  bool returnCopy = false;
  int runFirst = 1;  // the run's first and last coupons, so that a part of a booklet
  int runLast = 0;   // opens and ends its forms as a whole run does (0: the booklet's last)
};

// The 79-character cutting line between the coupons of a page.
extern const char* const cuttingLine;

// The text of the coupon's payment code: its account, number, amount and due
// date as it prints them, and on the last coupon its final payment.
std::string couponCodeText(const Booklet& booklet, const CouponPlace& place);

// The last coupon of a run that ends at `chosenLast` (0: at the booklet's last coupon).
int runLastCoupon(int chosenLast, const Booklet& booklet);

// One whole coupon and the separator lines after it, laid out on its own.
void printCoupon(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                 const CouponPlace& place);

// After the third coupon of a page when more follow: one blank line.
void printPageBreak(PrinterStream& printer);

// The feed after the last coupon, to the top of the next page or form.
void printRunEnd(PrinterStream& printer, PaperKind paperKind, int pagePosition);

}  // namespace kestrano
