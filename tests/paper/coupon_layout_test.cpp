// The coupon laid out as a value: its fields named where they print, each
// coupon's own values on each coupon, and a run that checks its own range.

#include "paper/coupon_layout.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "paper/booklet_run.hpp"
#include "support/fakes.hpp"
#include "support/sample_booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

std::string cellsOf(const CouponLayout& coupon, CouponField field) {
  const CellSpan& span = coupon.field(field);
  if (span.line < 0) return "(none)";
  return std::string(coupon.lines.line(span.line).substr(static_cast<size_t>(span.column),
                                                         static_cast<size_t>(span.width)));
}

// Every coupon of a run carries its own number, due date and amount where
// its fields say, read from its own lines (no coupon's values on another's).
TEST(CouponLayout, EachCouponsFieldsHoldItsOwnValues) {
  test::TestApp t;
  t.useDeliveredSetup();
  const Booklet booklet = test::sampleBooklet(12);
  CouponLayouter layouter(t.app.setup, booklet, PaperKind::standard, true);
  CouponLayout coupon;  // one value's buffers, coupon after coupon
  CouponPlace place = firstPlaceOfRun(booklet, {PaperKind::standard, true, 1, 0});
  const char* const dueDates[] = {"01/15/91", "02/15/91", "03/15/91", "04/15/91",
                                  "05/15/91", "06/15/91", "07/15/91", "08/15/91",
                                  "09/15/91", "10/15/91", "11/15/91", "12/15/91"};
  for (int n = 1; n <= 12; ++n) {
    place.paymentNumber = n;
    place.dueDate = dueDates[n - 1];
    layouter.layOut(place, coupon);
    SCOPED_TRACE(n);
    EXPECT_EQ(cellsOf(coupon, CouponField::paymentNumber), " " + std::to_string(n) + " ");
    EXPECT_EQ(cellsOf(coupon, CouponField::dueDate), dueDates[n - 1]);
    EXPECT_EQ(cellsOf(coupon, CouponField::amount), n < 12 ? "    $99.99" : "130.25");
    EXPECT_EQ(cellsOf(coupon, CouponField::account), "A-1001");
    EXPECT_EQ(cellsOf(coupon, CouponField::name), "SAMPLE CUSTOMER");
    EXPECT_EQ(coupon.values.number, n);
    EXPECT_EQ(coupon.values.amountCents, n < 12 ? "9999" : "13025");
    EXPECT_EQ(coupon.pushedField(), std::nullopt);
  }
}

// A field that does not fit the rest of the payment line starts a line of
// its own; the layout says which, and where it went.
TEST(CouponLayout, AFieldThatPushesALineIsNamed) {
  test::TestApp t;
  t.useDeliveredSetup();
  Booklet booklet = test::sampleBooklet(2);
  booklet.account = "77001234567890";
  CouponLayouter layouter(t.app.setup, booklet, PaperKind::blankForms, false);
  CouponLayout coupon;
  layouter.layOut(firstPlaceOfRun(booklet, {PaperKind::blankForms, false, 1, 0}), coupon);
  EXPECT_EQ(coupon.paymentLines, 2);
  ASSERT_EQ(coupon.pushedField(), CouponField::dueDate);
  EXPECT_EQ(coupon.field(CouponField::dueDate).line, coupon.paymentLine + 1);
  EXPECT_EQ(cellsOf(coupon, CouponField::dueDate), "01/15/91");
  EXPECT_EQ(cellsOf(coupon, CouponField::account), "77001234567890");
}

// A port that keeps what it was given and how its jobs ended.
struct CountingPort : PrinterPort {
  PortResult send(const std::uint8_t*, size_t count) override {
    sent += count;
    return {count, PrinterStatus::taken};
  }
  PortResult endJob() override {
    ++ended;
    return {};
  }
  void startJob(const JobTicket&) override { ++started; }
  size_t sent = 0;
  int started = 0;
  int ended = 0;
};

// A run of no coupons is refused before a job starts: a booklet of no
// payments, a first coupon after the last, a last one past the booklet's.
TEST(CouponLayout, ARunOfNoCouponsStartsNoJob) {
  test::TestApp t;
  t.useDeliveredSetup();
  struct Case {
    int payments, first, last;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{12, 5, 4}, Case{12, 1, 13}, Case{12, 0, 3}}) {
    SCOPED_TRACE(std::to_string(c.payments) + " " + std::to_string(c.first) + " " +
                 std::to_string(c.last));
    CountingPort port;
    PrinterStream stream(port);
    Booklet booklet = test::sampleBooklet(c.payments > 0 ? c.payments : 1);
    booklet.paymentCount = static_cast<std::int16_t>(c.payments);
    EXPECT_THROW(printBookletRun(stream, t.app.setup, booklet,
                                 {PaperKind::standard, true, c.first, c.last}, {}),
                 std::invalid_argument);
    EXPECT_EQ(port.started, 0);
    EXPECT_EQ(port.sent, 0u);
  }
}

// A port that does not say how to give a job up delivers nothing of it.
TEST(CouponLayout, AJobGivenUpOnAPortOfNoOpinionIsNotDelivered) {
  CountingPort port;
  PrinterStream stream(port);
  stream.startJob({});
  stream.printLine("half a booklet");
  stream.abandonJob(JobEnd::stopped);
  EXPECT_EQ(port.ended, 0);
  EXPECT_EQ(port.sent, 0u);
}

}  // namespace
}  // namespace kestrano
