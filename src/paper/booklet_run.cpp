#include "paper/booklet_run.hpp"

#include "paper/coupon.hpp"
#include "records/due_dates.hpp"

namespace kestrano {
void printBookletRun(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                     const RunChoices& choices, const std::function<bool()>& stopRequested) {
  const int last = choices.lastCoupon > 0 ? choices.lastCoupon : booklet.paymentCount;
  printer.startJob({choices.paper, booklet.customerName, booklet.account, false});
  CouponPieces pieces(setup, booklet, choices.paper, choices.returnCopy);
  CouponPlace place;
  place.paperKind = choices.paper;
  place.returnCopy = choices.returnCopy;
  place.runFirst = choices.firstCoupon;
  place.runLast = last;
  place.dueDate = booklet.startDate;
  for (; place.paymentNumber < choices.firstCoupon; ++place.paymentNumber) {
    place.dueDate = nextDueDate(place.dueDate);
  }
  for (;;) {
    // A printer that prints as it goes is handed what waits before each look,
    // so that a stop comes at the next coupon.
    if (printer.printsAsItGoes()) printer.flush();
    if (stopRequested && stopRequested()) break;
    printCoupon(printer, setup, booklet, place, &pieces);
    if (place.paymentNumber == last) {
      printRunEnd(printer, place.paperKind, place.pagePosition);
      break;
    }
    ++place.paymentNumber;
    place.dueDate = nextDueDate(place.dueDate);
    if (isForm(place.paperKind)) continue;
    if (place.pagePosition == 3) {
      printPageBreak(printer);
      place.pagePosition = 1;
    } else {
      ++place.pagePosition;
    }
  }
  printer.endJob();
}

}  // namespace kestrano
