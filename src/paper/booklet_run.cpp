#include "paper/booklet_run.hpp"

#include <chrono>

#include "paper/coupon.hpp"
#include "records/due_dates.hpp"

namespace kestrano {
namespace {

// Whether the stop was asked for since the last look. A printer that prints
// as it goes is handed what waits before each look, so that a stop comes at
// the next coupon. A file or a spool gets whole blocks, and the stop is
// looked for every few milliseconds: a look at the terminal, and even at the
// clock, costs more than a coupon.
class StopLook {
 public:
  StopLook(PrinterStream& printer, const std::function<bool()>& stopRequested)
      : printer_(printer), stopRequested_(stopRequested) {}
  bool stopped() {
    if (!stopRequested_) return false;
    if (printer_.printsAsItGoes()) {
      printer_.flush();
    } else {
      if (++sinceClock_ < couponsAClock) return false;
      sinceClock_ = 0;
      const auto now = std::chrono::steady_clock::now();
      if (now - lastLook_ < lookEvery) return false;
      lastLook_ = now;
    }
    return stopRequested_();
  }

 private:
  static constexpr std::chrono::milliseconds lookEvery{2};
  static constexpr int couponsAClock = 8;
  PrinterStream& printer_;
  const std::function<bool()>& stopRequested_;
  int sinceClock_ = couponsAClock;  // the first look is at once
  std::chrono::steady_clock::time_point lastLook_{};
};

}  // namespace

void printBookletRun(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                     const RunChoices& choices, const std::function<bool()>& stopRequested) {
  const int last = choices.lastCoupon > 0 ? choices.lastCoupon : booklet.paymentCount;
  printer.startJob({choices.paper, booklet.customerName, booklet.account, false});
  CouponPieces pieces(setup, booklet, choices.paper, choices.returnCopy);
  StopLook stop(printer, stopRequested);
  CouponPlace place;
  place.paperKind = choices.paper;
  place.returnCopy = choices.returnCopy;
  place.dueDate = booklet.startDate;
  for (; place.paymentNumber < choices.firstCoupon; ++place.paymentNumber) {
    place.dueDate = nextDueDate(place.dueDate);
  }
  for (;;) {
    if (stop.stopped()) break;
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
