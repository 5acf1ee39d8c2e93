#pragma once

// A print run: one coupon a payment, each with its due date, laid on the
// paper three to a page or one to a form, as one printer job.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "paper/coupon.hpp"
#include "paper/coupon_layout.hpp"
#include "paper/cover_sheet.hpp"
#include "paper/printer_stream.hpp"
#include "records/booklet.hpp"
#include "records/setup_record.hpp"
#include "rules/paper_kind.hpp"

namespace kestrano {

struct RunChoices {
  PaperKind paper = PaperKind::standard;
  bool returnCopy = true;
  int firstCoupon = 1;  // a part of the booklet: coupons first to last, with
  int lastCoupon = 0;   // the due dates of the whole run (0: to the last coupon)
};

// The coupons of the booklet as one job, until the last one or until
// `stopRequested` says so between two coupons (it is asked before every
// coupon) or the port's wait is stopped by the key. The job is ended whole, or
// given up when stopped (nothing of it is delivered where it can be taken
// back); a failure throws its DeviceError. The parts that every coupon shares
// are laid out once and copied. A run of no coupons (a booklet of no
// payments, a first coupon after the last, a last one past the booklet's)
// starts no job: it throws std::invalid_argument, as checkRunRange does.
// What a run saw of its coupons as it printed them.
struct RunNotes {
  // The first coupon whose payment line took more than one line, and the
  // field that pushed it (0 and nothing: none did). That coupon takes more
  // lines than its paper has, and every coupon after it prints that much
  // further off its perforation; the bytes are printed all the same.
  int pushedCoupon = 0;
  std::optional<CouponField> pushedBy;
  bool pushedOnLast = false;  // the pushed coupon is the booklet's last (its final payment)
};

// The field that pushed the run's payment line, for a message: "the account",
// "the final payment" (the amount of the last coupon) ...
std::string_view pushingFieldName(const RunNotes& notes);

// A printer that draws covers gets the booklet's cover first, with the
// customer's address when it is known. With `notes`, what the run saw is
// kept there.
JobResult printBookletRun(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                          const RunChoices& choices, const std::function<bool()>& stopRequested,
                          const CustomerAddress& address = {}, RunNotes* notes = nullptr);

// Throws std::invalid_argument for a run of no coupons.
void checkRunRange(const Booklet& booklet, const RunChoices& choices);

// Why a coupon of the run cannot carry the marks its printer draws (its
// payment code, its scan line), naming the coupon; nothing when every coupon
// can, or the printer draws none. Asked before the run prints.
std::optional<std::string> runMarksRefusal(const PrinterStream& printer, const SetupRecord& setup,
                                           const Booklet& booklet, const RunChoices& choices);

// The total in cents of the amounts the run's coupons print; nothing when
// one of them is not money (a final payment typed as words, or none).
std::optional<std::int64_t> runTotalCents(const SetupRecord& setup, const Booklet& booklet,
                                          const RunChoices& choices);

// The run's first coupon: its number, due date and place on the paper.
CouponPlace firstPlaceOfRun(const Booklet& booklet, const RunChoices& choices);

// Coupon `number` of the run (its first to its last) as the run places it,
// worked out from its number alone: its due date from the booklet's first,
// its place on the page counted from the run's first coupon.
CouponPlace placeOfRunCoupon(const Booklet& booklet, const RunChoices& choices, int number);

}  // namespace kestrano
