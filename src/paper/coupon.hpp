#pragma once

// The coupon as the printer receives it, line by line, for the three papers,
// and the lines that separate coupons and pages and end a run.

#include <string>

#include "paper/printer_stream.hpp"
#include "paper/recorded_pieces.hpp"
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

// What every coupon of a run has in common (the letterhead and headings, all
// of the payment line but the payment number and due date, the mail block and
// copy line, the separator): the first coupon lays it out and the others copy
// it. The pieces are made for one run's setup, booklet, paper and copy line; a
// coupon of another is laid out in full. The setup and booklet must not
// change while the pieces are in use.
class CouponPieces {
 public:
  CouponPieces(const SetupRecord& setup, const Booklet& booklet, PaperKind paperKind,
               bool returnCopy)
      : setup_(setup), booklet_(booklet), paperKind_(paperKind), returnCopy_(returnCopy) {}
  CouponPieces(const CouponPieces&) = delete;
  CouponPieces& operator=(const CouponPieces&) = delete;

  bool fits(const SetupRecord& setup, const Booklet& booklet, const CouponPlace& place) const {
    return &setup == &setup_ && &booklet == &booklet_ && place.paperKind == paperKind_ &&
           place.returnCopy == returnCopy_;
  }

  enum Piece : size_t { top, customer, countAndAccount, regularAmount, bottom, separator, count };
  RecordedPieces<count> recorded;

 private:
  const SetupRecord& setup_;
  const Booklet& booklet_;
  PaperKind paperKind_;
  bool returnCopy_;
};

// One whole coupon and the separator lines after it; with the run's pieces,
// their lines are copied.
void printCoupon(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                 const CouponPlace& place, CouponPieces* pieces = nullptr);

// After the third coupon of a page when more follow: one blank line.
void printPageBreak(PrinterStream& printer);

// The feed after the last coupon, to the top of the next page or form.
void printRunEnd(PrinterStream& printer, PaperKind paperKind, int pagePosition);

}  // namespace kestrano
