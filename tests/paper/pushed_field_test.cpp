#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "paper/booklet_run.hpp"
#include "support/sample_booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

struct Printed {
  long lines = 0;  // the lines the printer was given
  RunNotes notes;
};

// Coupons first to last of the booklet printed on standard paper.
Printed printed(const SetupRecord& setup, const Booklet& booklet, int first, int last) {
  test::TestApp t;
  Printed run;
  printBookletRun(t.printer, setup, booklet, {PaperKind::standard, false, first, last}, {}, {},
                  &run.notes);
  const std::string& paper = t.port.paper;
  run.lines = static_cast<long>(std::count(paper.begin(), paper.end(), '\n'));
  return run;
}

Booklet sampleWith(void (*change)(Booklet&), int payments = 12) {
  Booklet b = test::sampleBooklet(payments);
  change(b);
  return b;
}

// The run names the field that pushes the payment line onto a second line,
// and the first coupon it does it on; a pushed run is a line longer for each
// coupon pushed than the same run whose fields fit, the printer's own lines
// being the judge.
TEST(PushedField, TheRunNamesTheFieldThatTakesTheLineOntoASecondOne) {
  test::TestApp setupHolder;
  setupHolder.useDeliveredSetup();
  // Columns 34 (the number), 46 (the account), 59 (the due date), 67 (the
  // payment), 70 (the final payment).
  const SetupRecord& setup = setupHolder.app.setup;
  // The same columns with room for payment numbers of four and five digits.
  SetupRecord roomy = setup;
  roomy.accountTab = 50;
  struct Case {
    const char* what;
    Booklet booklet;
    int first, last;  // the run's coupons (0: to the booklet's last)
    std::optional<CouponField> field;
    int firstPushed;  // the coupon (0: none)
    int couponsPushed;
  };
  const Case cases[] = {
      {"the sample", test::sampleBooklet(), 1, 0, std::nullopt, 0, 0},
      {"an account of 13", sampleWith([](Booklet& b) { b.account = "ACCOUNT-12345"; }), 1, 0,
       std::nullopt, 0, 0},
      {"an account of 14", sampleWith([](Booklet& b) { b.account = "ACCOUNT-123456"; }), 1, 0,
       CouponField::account, 1, 12},
      {"a name of 30", sampleWith([](Booklet& b) { b.customerName = std::string(30, 'N'); }), 1, 0,
       std::nullopt, 0, 0},
      {"a name of 34", sampleWith([](Booklet& b) { b.customerName = std::string(34, 'N'); }), 1, 0,
       CouponField::name, 1, 12},
      {"a final payment to column 80",
       sampleWith([](Booklet& b) { b.finalPayment = std::string(11, '9'); }), 1, 0,
       CouponField::amount, 12, 1},
      {"a final payment too long for the rest of the line",
       sampleWith([](Booklet& b) { b.finalPayment = std::string(14, '9'); }), 1, 0,
       CouponField::amount, 12, 1},
      {"a final payment to column 79",
       sampleWith([](Booklet& b) { b.finalPayment = std::string(10, '9'); }), 1, 0, std::nullopt, 0,
       0},
      {"the final coupon left out of the run",
       sampleWith([](Booklet& b) { b.finalPayment = std::string(11, '9'); }), 1, 11, std::nullopt,
       0, 0},
      {"a regular payment of millions", sampleWith([](Booklet& b) { b.regularPayment = 1.0e9f; }),
       1, 0, CouponField::amount, 1, 11},
      // The first due date as typed; the next ones are rewritten as MM/DD/YY.
      {"a long start date", sampleWith([](Booklet& b) { b.startDate = "01/15/1991/X"; }), 1, 0,
       CouponField::dueDate, 1, 1},
      {"a long start date, from coupon 2",
       sampleWith([](Booklet& b) { b.startDate = "01/15/1991/X"; }), 2, 0, std::nullopt, 0, 0},
      // " 998 OF 999 " ends at column 45; " 999 OF 1000 " at 46, where the account begins.
      {"999 payments", test::sampleBooklet(999), 997, 0, std::nullopt, 0, 0},
      {"1000 payments", test::sampleBooklet(1000), 999, 0, CouponField::paymentCount, 999, 2},
  };
  for (const Case& c : cases) {
    const Printed run = printed(setup, c.booklet, c.first, c.last);
    EXPECT_EQ(run.notes.pushedBy, c.field) << c.what;
    EXPECT_EQ(run.notes.pushedCoupon, c.firstPushed) << c.what;
    EXPECT_EQ(run.notes.pushedOnLast, c.firstPushed == c.booklet.paymentCount) << c.what;
    const Printed fitting =
        printed(roomy, test::sampleBooklet(c.booklet.paymentCount), c.first, c.last);
    EXPECT_EQ(fitting.notes.pushedCoupon, 0) << c.what;
    EXPECT_EQ(run.lines - fitting.lines, c.couponsPushed) << c.what;
  }
}

}  // namespace
}  // namespace kestrano
