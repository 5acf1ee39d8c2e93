/*
 * Builds the payment-code text of one coupon, prints a coupon on its own through a fresh
 * CouponLayouter, and sends the lines that feed the paper between pages and after a run. Starting
 * and ending the job is left to the caller.
 */
#include "paper/coupon.hpp"

#include "paper/coupon_layout.hpp"
#include "records/money.hpp"

namespace kestrano {

const char* const cuttingLine =
    "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";

// A chosen last past the booklet's end is returned as it is; checkRunRange refuses it.
int runLastCoupon(int chosenLast, const Booklet& booklet) {
  return chosenLast > 0 ? chosenLast : booklet.paymentCount;
}

std::string couponCodeText(const Booklet& booklet, const CouponPlace& place) {
  const bool last = place.paymentNumber >= booklet.paymentCount;
  const std::string amount = last ? booklet.finalPayment : moneyText(booklet.regularPayment);
  CouponValues values;
  values.account = booklet.account;
  values.number = place.paymentNumber;
  values.dueDate = place.dueDate;
  values.last = last;
  values.amountText = amount;
  values.finalPayment = booklet.finalPayment;
  return couponCodeText(values);
}

void printCoupon(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                 const CouponPlace& place) {
  CouponLayouter layouter(setup, booklet, place.paperKind, place.returnCopy);
  CouponLayout layout;
  layouter.layOut(place, layout);
  printer.printCoupon(layout);
}

void printPageBreak(PrinterStream& printer) {
  printer.printLine(" ");
}

void printRunEnd(PrinterStream& printer, PaperKind paperKind, int pagePosition) {
  if (paperKind != PaperKind::standard || pagePosition == 3) {
    printer.printLine(" ");
    return;
  }
  // Position 1 needs 22 more line feeds than position 2: the 20 lines of one more coupon and its 2
  // separator lines.
  printer.printLine(std::string(pagePosition == 1 ? 42 : 20, '\n'));
}

}  // namespace kestrano
