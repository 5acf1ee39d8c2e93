/*
 * Walks a run from its first coupon to its last: a CouponPlace holds the number, due date and page
 * position, a CouponLayouter turns each place into a layout, and the layout goes to the printer,
 * to the check of its marks or to the sum of its amounts. Printing opens the job, hands over the
 * cover where the printer draws one, then the coupons, and closes the job. The range is checked
 * before a job starts or a coupon is laid out.
 */
#include "paper/booklet_run.hpp"

#include <stdexcept>
#include <string>

#include "paper/coupon.hpp"
#include "paper/coupon_layout.hpp"
#include "records/due_dates.hpp"

namespace kestrano {
namespace {

// The coupons from `place` to the last one; a stop between two gives the job
// up and throws PrintStopped.
void printCoupons(PrinterStream& printer, CouponLayouter& layouter, CouponPlace& place, int last,
                  const std::function<bool()>& stopRequested, RunNotes* notes) {
  CouponLayout coupon;
  for (;;) {
    // A printer that prints as it goes is handed what waits before each look,
    // so that a stop comes at the next coupon.
    if (printer.printsAsItGoes()) printer.flush();
    // The job is given up before the throw, because the handler in printBookletRun does nothing
    // but return lastJob().
    if (stopRequested && stopRequested()) {
      printer.abandonJob(JobEnd::stopped);
      throw PrintStopped{};
    }
    layouter.layOut(place, coupon);
    // Payment numbers start at 1, so 0 means none noted yet and later pushed coupons leave the
    // first one's notes alone.
    if (notes != nullptr && notes->pushedCoupon == 0 && coupon.paymentLines > 1) {
      notes->pushedCoupon = place.paymentNumber;
      notes->pushedBy = coupon.pushingField();
      notes->pushedOnLast = coupon.values.last;
    }
    printer.printCoupon(coupon);
    // Returns before the place advances, so the closing feed is measured from the last coupon's
    // own page position and no page break is printed ahead of it.
    if (place.paymentNumber >= last) {
      if (!printer.couponPages()) printRunEnd(printer, place.paperKind, place.pagePosition);
      return;
    }
    ++place.paymentNumber;
    place.dueDate = nextDueDate(place.dueDate);
    // Forms stay at page position 1 and get no page break.
    if (isForm(place.paperKind)) continue;
    if (place.pagePosition == 3) {
      if (!printer.couponPages()) printPageBreak(printer);
      place.pagePosition = 1;
    } else {
      ++place.pagePosition;
    }
  }
}

}  // namespace

void checkRunRange(const Booklet& booklet, const RunChoices& choices) {
  const int last = runLastCoupon(choices.lastCoupon, booklet);
  // With lastCoupon 0 the run ends at paymentCount: coupon 40 onwards of 36 payments gives last
  // 36, below 40, and throws.
  if (booklet.paymentCount < 1 || choices.firstCoupon < 1 || last < choices.firstCoupon ||
      last > booklet.paymentCount) {
    throw std::invalid_argument("a print run of coupons " + std::to_string(choices.firstCoupon) +
                                " to " + std::to_string(last) + " of a booklet of " +
                                std::to_string(booklet.paymentCount) + " payments");
  }
}

CouponPlace firstPlaceOfRun(const Booklet& booklet, const RunChoices& choices) {
  return placeOfRunCoupon(booklet, choices, choices.firstCoupon);
}

CouponPlace placeOfRunCoupon(const Booklet& booklet, const RunChoices& choices, int number) {
  CouponPlace place;
  place.paperKind = choices.paper;
  place.returnCopy = choices.returnCopy;
  place.runFirst = choices.firstCoupon;
  place.runLast = runLastCoupon(choices.lastCoupon, booklet);
  place.paymentNumber = number;
  place.dueDate = dueDateAfter(booklet.startDate, number - 1);
  // Positions count from the run's first coupon, not the booklet's: in a run from 5, coupon 9 gets
  // (9 - 5) % 3 + 1 = 2.
  if (!isForm(place.paperKind)) place.pagePosition = (number - choices.firstCoupon) % 3 + 1;
  return place;
}

std::optional<std::string> runMarksRefusal(const PrinterStream& printer, const SetupRecord& setup,
                                           const Booklet& booklet, const RunChoices& choices) {
  CouponPages* pages = printer.couponPages();
  if (pages == nullptr) return std::nullopt;
  checkRunRange(booklet, choices);
  CouponPlace place = firstPlaceOfRun(booklet, choices);
  CouponLayouter layouter(setup, booklet, choices.paper, choices.returnCopy);
  CouponLayout coupon;
  for (;;) {
    // Every coupon is laid out, as its number and date differ and the last has its own amount; the
    // first refusal ends the walk.
    layouter.layOut(place, coupon);
    if (auto refusal = pages->marksRefusal(coupon)) return refusal;
    if (place.paymentNumber >= place.runLast) return std::nullopt;
    ++place.paymentNumber;
    place.dueDate = nextDueDate(place.dueDate);
    if (!isForm(place.paperKind)) place.pagePosition = place.pagePosition % 3 + 1;
  }
}

std::optional<std::int64_t> runTotalCents(const SetupRecord& setup, const Booklet& booklet,
                                          const RunChoices& choices) {
  checkRunRange(booklet, choices);
  CouponPlace place = firstPlaceOfRun(booklet, choices);
  CouponLayouter layouter(setup, booklet, choices.paper, choices.returnCopy);
  CouponLayout coupon;
  // Every coupon but the booklet's last prints the regular payment.
  const auto centsOf = [&](int number) -> std::optional<std::int64_t> {
    // Only the number is moved; the date and page position stay the first coupon's, since nothing
    // but the amount is read from this layout.
    place.paymentNumber = number;
    layouter.layOut(place, coupon);
    if (!coupon.values.amountCents) return std::nullopt;
    return std::stoll(std::string(*coupon.values.amountCents));
  };
  const int last = place.runLast;
  const bool withFinal = last == booklet.paymentCount;
  // Coupons 10 to 12 of 12 give 12 - 10 + 1 - 1 = 2 regular payments plus the final one. A run of
  // the last coupon alone gives 0, so the regular payment is not looked at.
  const int regular = last - choices.firstCoupon + 1 - (withFinal ? 1 : 0);
  std::int64_t total = 0;
  if (regular > 0) {
    const auto each = centsOf(choices.firstCoupon);
    if (!each) return std::nullopt;
    total += *each * regular;
  }
  if (withFinal) {
    const auto final = centsOf(last);
    if (!final) return std::nullopt;
    total += *final;
  }
  return total;
}

std::string_view pushingFieldName(const RunNotes& notes) {
  if (!notes.pushedBy) return "a field";
  if (*notes.pushedBy == CouponField::amount)
    return notes.pushedOnLast ? "the final payment" : "the regular payment";
  return couponFieldName(*notes.pushedBy);
}

JobResult printBookletRun(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                          const RunChoices& choices, const std::function<bool()>& stopRequested,
                          const CustomerAddress& address, RunNotes* notes) {
  checkRunRange(booklet, choices);
  CouponPlace place = firstPlaceOfRun(booklet, choices);
  CouponLayouter layouter(setup, booklet, choices.paper, choices.returnCopy);
  printer.startJob({choices.paper, booklet.customerName, booklet.account, false});
  try {
    if (const CouponPages* pages = printer.couponPages(); pages && pages->drawsCover()) {
      // The cover comes before printCoupons first asks about a stop, so it needs its own look.
      if (stopRequested && stopRequested()) {
        printer.abandonJob(JobEnd::stopped);
        throw PrintStopped{};
      }
      const CoverSheet cover = coverSheetOf(setup, booklet, address);
      PaymentSchedule schedule(setup, booklet);
      printer.printCover(cover, schedule);
    }
    // Cleared before the first coupon, because printCoupons relies on pushedCoupon being 0; a stop
    // at the cover leaves the caller's notes untouched.
    if (notes != nullptr) *notes = RunNotes{};
    printCoupons(printer, layouter, place, place.runLast, stopRequested, notes);
    return printer.endJob();
  } catch (const PrintStopped&) {
    // Only a stop ends here as a result; other exceptions pass on to the caller.
    return printer.lastJob();
  }
}

}  // namespace kestrano
