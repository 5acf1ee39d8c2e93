// A cover's pages: the rows of every coupon once, in order, from page to
// page, the total at the end or why there is none, and the window's lines.

#include "pages/cover_pages.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pages/cut_stack.hpp"

namespace kestrano {
namespace {

// The city line is blank on purpose: the first page's test expects the phone number directly below
// the street.
SetupRecord lender() {
  SetupRecord setup;
  setup.companyName = "FIRST LENDING";
  setup.companyAddress = "1 BANK ST";
  setup.companyCityStateZip = "";
  setup.companyPhone = "555-0100";
  return setup;
}

// The regular payment of 250 is the 25000 cents a coupon that the totals below are worked out
// from. Only the last payment varies, as the text a user would have typed, so it need not be
// money. The count is narrowed to 16 bits, which the largest case, 360, fits easily.
Booklet loanOf(int payments, std::string final) {
  Booklet booklet;
  booklet.customerName = "Ann Smith";
  booklet.account = "A-1";
  booklet.regularPayment = 250;
  booklet.paymentCount = static_cast<std::int16_t>(payments);
  booklet.startDate = "01/15/91";
  booklet.finalPayment = std::move(final);
  return booklet;
}

struct Laid {
  std::vector<Page> bodies;
  std::vector<Page> windows;
  int count = 0;
};

// Runs the whole path from setup, booklet and address to finished pages. The count is asked for
// before the first page is drawn, so a test can hold that forecast against the pages that really
// come. One body and one window are handed to each call of next, and copies are kept, so the two
// lists stay in step: windows[p] belongs to bodies[p].
Laid layOut(const SetupRecord& setup, const Booklet& booklet, const CustomerAddress& address) {
  const CoverSheet cover = coverSheetOf(setup, booklet, address);
  PaymentSchedule schedule(setup, booklet);
  CoverPages pages(cover, schedule);
  Laid laid;
  laid.count = pages.count();
  Page body, window;
  while (pages.next(body, window)) {
    laid.bodies.push_back(body);
    laid.windows.push_back(window);
  }
  return laid;
}

// Strips blanks at both ends only; those between words stay, so column gaps are still compared. A
// line that is empty or all blanks gives an empty string.
std::string trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// The rows of the schedule as they stand on the pages: each row's number.
std::vector<int> rowNumbers(const Laid& laid) {
  std::vector<int> numbers;
  for (const Page& page : laid.bodies) {
    for (const std::string& line : page.lines) {
      // A row: its number, a due date, an amount.
      static const std::regex row(R"(^ *(\d+) +\d\d/\d\d/\d\d +\S+$)");
      // The whole line has to match, so headings, the total and the page number are passed over.
      // The amount must be one word without blanks: "100.00" counts as a row, while a last payment
      // of "BALANCE DUE" or none would not.
      std::smatch match;
      if (std::regex_match(line, match, row)) numbers.push_back(std::stoi(match[1]));
    }
  }
  return numbers;
}

TEST(CoverPages, EveryCouponOnceInOrderAndTheTotalOnTheLastPage) {
  const int first = CoverPages::firstPageRows, later = CoverPages::laterPageRows;
  // payments | pages
  const std::pair<int, int> cases[] = {
      {1, 1}, {first, 1}, {first + 1, 2}, {first + later, 2}, {first + later + 1, 3}, {360, 8}};
  // The cases stand on both sides of each page's limit: a full first page is still one page, and
  // one payment more opens the second. The 360 payments also tie the two row constants to a real
  // page count, so changing either may need a new number here.
  for (const auto& [payments, count] : cases) {
    SCOPED_TRACE(payments);
    const Laid laid = layOut(lender(), loanOf(payments, "100.00"), {});
    EXPECT_EQ(laid.count, count);
    ASSERT_EQ(static_cast<int>(laid.bodies.size()), count);
    std::vector<int> expected;
    for (int n = 1; n <= payments; ++n) expected.push_back(n);
    EXPECT_EQ(rowNumbers(laid), expected);
    int totals = 0;
    for (size_t p = 0; p < laid.bodies.size(); ++p) {
      for (const std::string& line : laid.bodies[p].lines) {
        if (line.find("Total of payments") == std::string::npos) continue;
        ++totals;
        EXPECT_EQ(p + 1, laid.bodies.size());
        // All payments but the last are regular. One payment gives 0 * 25000 + 10000 cents, the
        // final payment alone; 360 give 359 * 25000 + 10000 = 8985000 cents.
        EXPECT_NE(line.find(centsMoneyText((payments - 1) * 25000LL + 10000)), std::string::npos)
            << line;
      }
      // The page number stands on the 64th line of each page, the first included, whatever number
      // of rows is above it.
      EXPECT_NE(laid.bodies[p].lines[63].find("Page " + std::to_string(p + 1) + " of " +
                                              std::to_string(count)),
                std::string::npos);
    }
    EXPECT_EQ(totals, 1);
  }
}

TEST(CoverPages, TheFirstPageTellsTheLenderAndTheCustomer) {
  const Laid laid = layOut(lender(), loanOf(12, "212.40"), {});
  const Page& page = laid.bodies[0];
  EXPECT_EQ(trimmed(page.lines[2]), "FIRST LENDING");
  EXPECT_EQ(trimmed(page.lines[3]), "1 BANK ST");
  EXPECT_EQ(trimmed(page.lines[4]), "555-0100");  // a blank letterhead line is left out
  EXPECT_EQ(trimmed(page.lines[23]), "Customer:  Ann Smith");
  EXPECT_EQ(trimmed(page.lines[24]), "Account:   A-1");
  EXPECT_EQ(trimmed(page.lines[25]), "Payments:  12");
  // The amounts as the coupons print them: the regular one as money, the final as typed.
  EXPECT_EQ(trimmed(page.lines[29]), "1    01/15/91            $250.00");
  EXPECT_EQ(trimmed(page.lines[40]), "12    12/15/91             212.40");
  EXPECT_EQ(trimmed(page.lines[42]), "Total of payments:           $2,962.40");  // below the rows
  EXPECT_TRUE(laid.windows[0].lines.empty());  // no address known, no window
}

TEST(CoverPages, WithoutAFinalPaymentThatIsMoneyThereIsNoTotal) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "The total cannot be given: the last payment shows no amount."},
      {"BALANCE DUE", "The total cannot be given: the last payment, BALANCE DUE, is not money."},
  };
  for (const auto& [final, said] : cases) {
    const Laid laid = layOut(lender(), loanOf(3, final), {});
    EXPECT_EQ(trimmed(laid.bodies.back().lines[29 + 3 + 1]), said);
  }
}

TEST(CoverPages, TheWindowHoldsTheNameAndAddressInUpperCase) {
  // Blank parts leave neither an empty line nor stray blanks, and the ZIP code follows two blanks
  // after whatever stands before it. Upper case reaches bytes above 0x7F as well: 0x94 must become
  // 0x99. Those literals are split because a hex escape takes in every hex digit after it, so the
  // "e" would otherwise become part of the number.
  const struct {
    CustomerAddress address;
    std::vector<std::string> lines;
  } cases[] = {
      {{"12 Elm St", "Apt 3", "Springfield", "il", "62704"},
       {"ANN SMITH", "12 ELM ST", "APT 3", "SPRINGFIELD IL  62704"}},
      {{" 400 Main ", "", "Dayton", "", "45402"}, {"ANN SMITH", "400 MAIN", "DAYTON  45402"}},
      {{"", "", "", "OH", ""}, {"ANN SMITH", "OH"}},
      {{"Stra\x94"
        "e 1",
        "", "K\x94ln", "", ""},
       {"ANN SMITH",
        "STRA\x99"
        "E 1",
        "K\x99LN"}},
  };
  for (const auto& c : cases) {
    const Laid laid = layOut(lender(), loanOf(2, ""), c.address);
    EXPECT_EQ(laid.windows[0].lines, c.lines);
    // The window's test below proves room for mostMailingLines lines and no more, so no address
    // may give a longer block.
    EXPECT_LE(laid.windows[0].lines.size(), static_cast<size_t>(mostMailingLines));
  }
}

TEST(CoverPlan, TheAddressBlockLiesInsideTheEnvelopesWindow) {
  // The window, in points: left, right, top, bottom.
  const struct {
    // Points are 72 to the inch and an inch is 25.4 mm. The letter window thus runs from 72 to 378
    // points across, and the A4 one from about 56.7 to 297.6.
    Media media;
    double left, right, top, bottom;
  } cases[] = {
      {Media::letter, 1.0 * 72, 5.25 * 72, 2.05 * 72, 2.9 * 72},
      {Media::a4, 20 * 72 / 25.4, 105 * 72 / 25.4, 45 * 72 / 25.4, 90 * 72 / 25.4},
  };
  for (const auto& c : cases) {
    const CoverPlan plan = coverPlan(c.media);
    EXPECT_GE(plan.window.left, c.left);
    // Cells count from 0, so the left edge of cell windowColumns is the right edge of the last
    // column used. In the same way lineTop(mostMailingLines) is the bottom of the last line.
    EXPECT_LE(plan.window.cellLeft(plan.windowColumns), c.right);
    EXPECT_GT(plan.window.cellLeft(plan.windowColumns + 1), c.right);  // no column wasted
    EXPECT_GE(plan.window.top, c.top);
    EXPECT_LE(plan.window.lineTop(mostMailingLines), c.bottom);
  }
}

TEST(CutStack, TheThreeStacksLaidOneOnAnotherGiveTheCouponsInOrder) {
  for (const long coupons : {1L, 2L, 3L, 4L, 5L, 7L, 47L, 1000L}) {
    SCOPED_TRACE(coupons);
    const CutStack stack(coupons);
    std::vector<long> cut;  // the top third's stack, then the middle's, then the bottom's
    for (int third = 0; third < 3; ++third) {
      for (long sheet = 0; sheet < stack.sheets(); ++sheet) {
        const long coupon = stack.couponAt(sheet, third);
        // A negative coupon marks a third left blank. Seven coupons take three sheets, which have
        // nine thirds, so two are skipped.
        if (coupon < 0) continue;
        cut.push_back(coupon);
        const StackPlace place = stack.placeOf(coupon);
        EXPECT_EQ(place.sheet, sheet);
        EXPECT_EQ(place.third, third);
      }
    }
    ASSERT_EQ(static_cast<long>(cut.size()), coupons);
    for (long i = 0; i < coupons; ++i) EXPECT_EQ(cut[static_cast<size_t>(i)], i);
    // Together these two say that the sheets are a third of the coupons, rounded up: for 7
    // coupons, 3 * 3 >= 7 but 3 * 2 < 7.
    EXPECT_GE(3 * stack.sheets(), coupons);
    EXPECT_LT(3 * (stack.sheets() - 1), coupons);
  }
}

}  // namespace
}  // namespace kestrano
