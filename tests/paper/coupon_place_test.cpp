#include <gtest/gtest.h>

#include <vector>

#include "paper/booklet_run.hpp"
#include "paper/coupon_layout.hpp"
#include "support/sample_booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

// Keeps the place of every coupon a run hands over.
class PlaceRecorder : public PrinterPort, public CouponPages {
 public:
  PortResult send(const std::uint8_t*, size_t count) override { return {count}; }
  PortResult endJob() override { return {}; }
  CouponPages* couponPages() override { return this; }
  PortResult addCoupon(const CouponLayout& coupon) override {
    places.push_back(coupon.place);
    return {};
  }
  std::optional<std::string> marksRefusal(const CouponLayout&) override { return std::nullopt; }
  std::vector<CouponPlace> places;
};

// A coupon's place worked out from its number is the place the run gives it
// coupon after coupon: its due date, its place on the page, the run's ends.
TEST(CouponPlace, FromItsNumberAsTheRunPlacesIt) {
  Booklet booklet = test::sampleBooklet(14);
  booklet.startDate = "11/15/1991";  // a four-digit year the second coupon shortens
  test::TestApp t;
  t.useDeliveredSetup();
  const RunChoices runs[] = {{PaperKind::standard, true, 1, 0},
                             {PaperKind::standard, false, 5, 12},
                             {PaperKind::blankForms, true, 2, 0},
                             {PaperKind::printedForms, false, 14, 14}};
  for (const RunChoices& choices : runs) {
    PlaceRecorder port;
    PrinterStream printer(port);
    printBookletRun(printer, t.app.setup, booklet, choices, nullptr);
    const int last = runLastCoupon(choices.lastCoupon, booklet);
    ASSERT_EQ(static_cast<int>(port.places.size()), last - choices.firstCoupon + 1);
    for (const CouponPlace& run : port.places) {
      const CouponPlace worked = placeOfRunCoupon(booklet, choices, run.paymentNumber);
      SCOPED_TRACE("coupon " + std::to_string(run.paymentNumber) + " from " +
                   std::to_string(choices.firstCoupon));
      EXPECT_EQ(worked.dueDate, run.dueDate);
      EXPECT_EQ(worked.pagePosition, run.pagePosition);
      EXPECT_EQ(worked.paperKind, run.paperKind);
      EXPECT_EQ(worked.returnCopy, run.returnCopy);
      EXPECT_EQ(worked.runFirst, run.runFirst);
      EXPECT_EQ(worked.runLast, run.runLast);
    }
  }
}

}  // namespace
}  // namespace kestrano
