#include "paper/booklet_run.hpp"

#include "paper/coupon.hpp"
#include "records/due_dates.hpp"

namespace kestrano {
namespace {

// The coupons from `place` to the last one; a stop between two gives the job
// up and throws PrintStopped.
void printCoupons(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                  CouponPlace& place, int last, const std::function<bool()>& stopRequested) {
  CouponPieces pieces(setup, booklet, place.paperKind, place.returnCopy);
  for (;;) {
    // A printer that prints as it goes is handed what waits before each look,
    // so that a stop comes at the next coupon.
    if (printer.printsAsItGoes()) printer.flush();
    if (stopRequested && stopRequested()) {
      printer.abandonJob(JobEnd::stopped);
      throw PrintStopped{};
    }
    printCoupon(printer, setup, booklet, place, &pieces);
    if (place.paymentNumber == last) {
      printRunEnd(printer, place.paperKind, place.pagePosition);
      return;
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
}

}  // namespace

JobResult printBookletRun(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                          const RunChoices& choices, const std::function<bool()>& stopRequested) {
  const int last = runLastCoupon(choices.lastCoupon, booklet);
  printer.startJob({choices.paper, booklet.customerName, booklet.account, false});
  CouponPlace place;
  place.paperKind = choices.paper;
  place.returnCopy = choices.returnCopy;
  place.runFirst = choices.firstCoupon;
  place.runLast = last;
  place.dueDate = booklet.startDate;
  for (; place.paymentNumber < choices.firstCoupon; ++place.paymentNumber) {
    place.dueDate = nextDueDate(place.dueDate);
  }
  try {
    printCoupons(printer, setup, booklet, place, last, stopRequested);
    return printer.endJob();
  } catch (const PrintStopped&) {
    return printer.lastJob();
  }
}

}  // namespace kestrano
