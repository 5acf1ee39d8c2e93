#include "pages/test_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paper/booklet_run.hpp"
#include "support/fakes.hpp"
#include "support/sample_booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

std::vector<std::string> linesOf(const std::string& paper) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = paper.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(paper.substr(at, end - at));
  if (at < paper.size()) lines.push_back(paper.substr(at));
  return lines;
}

// The test page's printer bytes are those of a run of as many coupons on the
// same paper, line for line, but for the ruler in the page's first line and
// the payment lines, whose fields hold their patterns at the columns the
// setup gives them (the delivered one's 34, 46, 59 and 67).
TEST(TestPage, TheBytesOfARunWithPatternsInItsFields) {
  test::TestApp t;
  t.useDeliveredSetup();
  const std::string payment =
      "   XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX 999 OF 999 999999999999 99/99/99 $9,999.99";
  struct Case {
    PaperKind paper;
    bool returnCopy;
    int coupons;
    std::vector<int> paymentLines;  // of the printed page or form, from 0
  };
  const Case cases[] = {{PaperKind::standard, true, 3, {10, 32, 54}},
                        {PaperKind::blankForms, false, 1, {9}},
                        {PaperKind::printedForms, true, 1, {9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.paper));
    test::CapturePort runPort, pagePort;
    PrinterStream run(runPort), page(pagePort);
    printBookletRun(run, t.app.setup, test::sampleBooklet(12),
                    {c.paper, c.returnCopy, 1, c.coupons}, nullptr);
    const TestPage testPage(t.app.setup, c.paper, c.returnCopy);
    EXPECT_EQ(static_cast<int>(testPage.coupons().size()), c.coupons);
    EXPECT_EQ(testPage.print(page).end, JobEnd::finished);
    ASSERT_EQ(pagePort.tickets.size(), 1u);
    EXPECT_TRUE(pagePort.tickets[0].testPage);

    const std::vector<std::string> want = linesOf(runPort.paper), got = linesOf(pagePort.paper);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got.size(), c.paper == PaperKind::standard ? 66u : 21u);
    EXPECT_EQ(got[0], columnRuler);
    EXPECT_EQ(want[0], " ");
    for (size_t i = 1; i < got.size(); ++i) {
      const bool isPayment = std::find(c.paymentLines.begin(), c.paymentLines.end(),
                                       static_cast<int>(i)) != c.paymentLines.end();
      EXPECT_EQ(got[i], isPayment ? payment : want[i]) << "line " << i;
    }
  }
}

// Each field's span names the cells that hold its pattern, and the values
// say what they hold: what the pages' marks are drawn from.
TEST(TestPage, TheFieldsSpansHoldThePatterns) {
  test::TestApp t;
  t.useDeliveredSetup();
  const TestPage page(t.app.setup, PaperKind::printedForms, true);
  const CouponLayout& coupon = page.coupons().front();
  const std::pair<CouponField, const char*> fields[] = {
      {CouponField::name, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
      {CouponField::paymentNumber, " 999 "},
      {CouponField::paymentCount, " 999 "},
      {CouponField::account, "999999999999"},
      {CouponField::dueDate, "99/99/99"},
      {CouponField::amount, " $9,999.99"}};
  for (const auto& [field, pattern] : fields) {
    const CellSpan& span = coupon.field(field);
    EXPECT_EQ(coupon.lines.line(span.line).substr(static_cast<size_t>(span.column),
                                                  static_cast<size_t>(span.width)),
              pattern)
        << couponFieldName(field);
  }
  EXPECT_EQ(coupon.values.dueDate, "99/99/99");
  EXPECT_EQ(coupon.values.number, 999);
  EXPECT_FALSE(coupon.values.last);
}

// Columns moved in the setup move the patterns, and their widths follow the
// room before the next field; a name's room is what it has centred on 19.
TEST(TestPage, ThePatternsFollowTheSetupsColumns) {
  test::TestApp t;
  t.useDeliveredSetup();
  t.app.setup.paymentNumberTab = 24;
  t.app.setup.accountTab = 40;
  t.app.setup.dueDateTab = 50;
  const TestPage page(t.app.setup, PaperKind::standard, true);
  const CouponLayout& coupon = page.coupons().front();
  // Ten X from column 14 end in 23; nine digits from 40 end in 48.
  EXPECT_EQ(coupon.lines.line(coupon.paymentLine),
            std::string(13, ' ') + std::string(10, 'X') + " 999 OF 999 " + std::string(4, ' ') +
                "999999999 99/99/99" + std::string(9, ' ') + " $9,999.99");
  EXPECT_EQ(coupon.paymentLines, 1);
}

}  // namespace
}  // namespace kestrano
