#include "paper/coupon.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "paper/paper_run.hpp"
#include "screens/print_support.hpp"

namespace kestrano {
namespace {

using test::lineFeeds;
using test::matchesFixture;
using test::printRun;
using test::sampleBooklet;
using test::TestApp;

struct CouponTest : ::testing::Test {
  CouponTest() { t.useDeliveredSetup(); }
  TestApp t;
};

// Whole runs on the delivered setup (a four-line letterhead, six disclosure
// lines, the late charge $5.00, a cutting line) compared byte for byte.
TEST_F(CouponTest, WholeRunsMatchTheirFixtures) {
  struct Case {
    const char* fixture;
    int payments;
    bool returnCopy;
    PaperKind paperKind;
    const char* cutLine;
    int lines;
  };
  const Case cases[] = {
      {"print_standard_cut_2.prn", 2, true, PaperKind::standard, "Y", 66},
      {"print_standard_nocut_7.prn", 7, false, PaperKind::standard, "N", 3 * 66},
      {"print_blank_forms_3.prn", 3, true, PaperKind::blankForms, "Y", 3 * 21},
      {"print_printed_forms_3.prn", 3, false, PaperKind::printedForms, "Y", 3 * 21},
  };
  for (const Case& c : cases) {
    TestApp run;
    run.useDeliveredSetup();
    run.app.setup.printCutLine = c.cutLine;
    run.app.booklet = sampleBooklet(c.payments);
    const std::string paper = printRun(run, c.returnCopy, c.paperKind);
    EXPECT_TRUE(matchesFixture(c.fixture, paper));
    EXPECT_EQ(lineFeeds(paper), c.lines) << c.fixture;
  }
}

// The late-charge items are left out, the disclosure lines still take the
// head to column 50, and the block keeps its six lines.
TEST_F(CouponTest, EmptyLateChargeAndDisclosureLines) {
  t.app.setup.lateChargeDisclosure.clear();
  for (auto& line : t.app.setup.disclosureLines) line.clear();
  t.app.booklet = sampleBooklet(1);
  const std::string paper = printRun(t, false, PaperKind::standard);
  EXPECT_TRUE(matchesFixture("print_empty_disclosure_1.prn", paper));
  EXPECT_EQ(lineFeeds(paper), 66);
  EXPECT_EQ(paper.find("LATE CHG"), std::string::npos);
}

// For every count, paper, cut-line choice and copy line, a run whose texts fit
// moves the paper by whole pages or whole forms and leaves the head at column 1.
TEST_F(CouponTest, ARunMovesThePaperByWholePagesOrForms) {
  for (int count = 1; count <= 10; ++count) {
    for (PaperKind paperKind :
         {PaperKind::standard, PaperKind::blankForms, PaperKind::printedForms}) {
      for (const char* cutLine : {"Y", "N"}) {
        for (bool returnCopy : {false, true}) {
          TestApp run;
          run.useDeliveredSetup();
          run.app.setup.printCutLine = cutLine;
          run.app.booklet = sampleBooklet(count);
          const std::string paper = printRun(run, returnCopy, paperKind);
          const int expected =
              paperKind == PaperKind::standard ? 66 * ((count + 2) / 3) : 21 * count;
          EXPECT_EQ(lineFeeds(paper), expected)
              << count << " coupons, paper " << static_cast<int>(paperKind) << ", cut " << cutLine;
          EXPECT_EQ(paper.substr(paper.size() - 2), "\r\n");
          EXPECT_EQ(run.printer.column(), 0);
        }
      }
    }
  }
}

// On every paper each coupon of a run carries its own due date, a month after
// the one before, and the copy line exactly when the run asks for it.
TEST_F(CouponTest, EveryCouponHasItsDueDateAndTheCopyLineOnlyWhenAsked) {
  const std::string copyLine = "PLEASE RETURN THIS COPY";
  for (PaperKind paperKind :
       {PaperKind::standard, PaperKind::blankForms, PaperKind::printedForms}) {
    for (bool returnCopy : {false, true}) {
      TestApp run;
      run.useDeliveredSetup();
      run.app.booklet = sampleBooklet(5);
      const std::string paper = printRun(run, returnCopy, paperKind);
      const std::string what =
          std::to_string(static_cast<int>(paperKind)) + (returnCopy ? " with" : " without");
      int copies = 0;
      for (size_t at = paper.find(copyLine); at != std::string::npos;
           at = paper.find(copyLine, at + 1)) {
        ++copies;
      }
      EXPECT_EQ(copies, returnCopy ? 5 : 0) << what;
      size_t from = 0;
      for (const char* dueDate : {"01/15/91", "02/15/91", "03/15/91", "04/15/91", "05/15/91"}) {
        const size_t at = paper.find(dueDate, from);
        ASSERT_NE(at, std::string::npos) << what << ": " << dueDate;
        from = at + 1;
      }
      EXPECT_EQ(paper.find("06/15/91"), std::string::npos) << what;
    }
  }
}

// One coupon's lines as printed, split at the line ends.
std::vector<std::string> linesOf(const std::string& paper) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t end; (end = paper.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(paper.substr(from, end - from));
  }
  return lines;
}

// The payment line of a coupon on blank forms: after the lead (first coupon
// only), the four letterhead lines, the rule, the two headings and the rule.
std::string paymentLine(const SetupRecord& setup, const Booklet& booklet, int number) {
  test::CapturePort port;
  PrinterStream printer(port);
  CouponPlace place;
  place.paymentNumber = number;
  place.dueDate = booklet.startDate;
  place.paperKind = PaperKind::blankForms;
  printCoupon(printer, setup, booklet, place);
  printer.flush();
  return linesOf(port.paper).at(number == 1 ? 9 : 8);
}

// A line made of texts at their columns, blanks between them.
std::string placed(std::initializer_list<std::pair<int, std::string>> items) {
  std::string line;
  for (const auto& [column, text] : items) {
    line.resize(static_cast<size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

TEST_F(CouponTest, ThePaymentLine) {
  Booklet b = sampleBooklet(24);
  // 15 characters centred on 19 start in column 12.
  EXPECT_EQ(paymentLine(t.app.setup, b, 1), placed({{12, "SAMPLE CUSTOMER"},
                                                    {34, " 1 OF 24 "},
                                                    {46, "A-1001"},
                                                    {59, "01/15/91"},
                                                    {67, "    $99.99"}}));
  b.paymentCount = 3;  // the last: the final payment as typed, from 70
  EXPECT_EQ(paymentLine(t.app.setup, b, 3), placed({{12, "SAMPLE CUSTOMER"},
                                                    {34, " 3 OF 3 "},
                                                    {46, "A-1001"},
                                                    {59, "01/15/91"},
                                                    {70, "130.25"}}));
  b.finalPayment.clear();  // the tab to 70 still sends its blanks
  EXPECT_EQ(
      paymentLine(t.app.setup, b, 3),
      placed(
          {{12, "SAMPLE CUSTOMER"}, {34, " 3 OF 3 "}, {46, "A-1001"}, {59, "01/15/91"}, {70, ""}}));
  b.paymentCount = 12;
  b.regularPayment = 250000.0f;  // an amount too wide for its field is printed whole
  EXPECT_EQ(paymentLine(t.app.setup, b, 1).substr(66), "%$250,000.00");
  b.paymentCount = -3;  // a coupon beyond the count has no payment line: the blank follows the rule
  EXPECT_EQ(paymentLine(t.app.setup, b, 1), " ");
}

// Texts too long for their place push the next item, and every later line, down.
TEST_F(CouponTest, ATextThatDoesNotFitAddsALine) {
  struct Case {
    const char* what;
    std::function<void(SetupRecord&, Booklet&)> change;
    int extraLines;
  };
  const Case cases[] = {
      {"a name of 30", [](SetupRecord&, Booklet& b) { b.customerName = std::string(30, 'N'); }, 0},
      {"a name of 31", [](SetupRecord&, Booklet& b) { b.customerName = std::string(31, 'N'); }, 2},
      {"an account of 13", [](SetupRecord&, Booklet& b) { b.account = std::string(13, 'A'); }, 0},
      {"an account of 14", [](SetupRecord&, Booklet& b) { b.account = std::string(14, 'A'); }, 2},
      {"a four-digit year",  // only on the first coupon: the second has a two-digit year
       [](SetupRecord&, Booklet& b) { b.startDate = "01/15/1991"; }, 1},
      {"a disclosure line of 23",
       [](SetupRecord& s, Booklet&) { s.disclosureLines[1] = std::string(23, 'D'); }, 2},
      {"a letterhead line of 80",
       [](SetupRecord& s, Booklet&) { s.companyPhone = std::string(80, 'L'); }, 2},
  };
  for (const Case& c : cases) {
    TestApp run;
    run.useDeliveredSetup();
    run.app.booklet = sampleBooklet(2);
    c.change(run.app.setup, run.app.booklet);
    EXPECT_EQ(lineFeeds(printRun(run, true, PaperKind::blankForms)), 2 * 21 + c.extraLines)
        << c.what;
  }
}

TEST_F(CouponTest, PrintedFormsKeepTheCompanyInTheAddressBlock) {
  t.app.booklet = sampleBooklet(1);
  const std::vector<std::string> lines = linesOf(printRun(t, false, PaperKind::printedForms));
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(lines.at(i), " ") << "letterhead line " << i;
  EXPECT_EQ(lines.at(14).substr(0, 32), "         KESTRANO SAMPLE LENDING");
  EXPECT_EQ(lines.at(15).substr(0, 24), "         100 MAIN STREET");
  EXPECT_EQ(lines.at(16).substr(0, 30), "         SPRINGFIELD, IL 62701");
}

// The delivered disclosure texts end before the late charge, its label, the
// "$" and "AMT.ENCL" at column 72, with a blank between: the paper never reads
// "PAYABLE TO$".
TEST_F(CouponTest, TheDeliveredDisclosureKeepsClearOfColumn72) {
  t.app.booklet = sampleBooklet(1);
  const std::vector<std::string> lines = linesOf(printWith(t, false, PaperKind::standard));
  const auto mail = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("Mail To:") != std::string::npos;
  });
  ASSERT_LE(mail + 6, lines.end());
  int itemsAt72 = 0;  // all but the third line of the block have one
  for (auto line = mail; line != mail + 6; ++line) {
    if (line->size() < 72 || (*line)[71] == ' ') continue;
    ++itemsAt72;
    EXPECT_EQ((*line)[70], ' ') << "touches column 72: " << *line;
  }
  EXPECT_EQ(itemsAt72, 5);
}

TEST_F(CouponTest, ACutLineSettingOtherThanYOrNLeavesNoSeparatorLines) {
  t.app.setup.printCutLine = "X";
  t.app.booklet = sampleBooklet(3);
  EXPECT_EQ(lineFeeds(printRun(t, false, PaperKind::standard)), 66 - 4);
}

TEST_F(CouponTest, TheRulesUseTheLineStyle) {
  t.app.setup.lineStyleChar = '-';
  t.app.booklet = sampleBooklet(1);
  const std::vector<std::string> lines = linesOf(printRun(t, false, PaperKind::blankForms));
  EXPECT_EQ(lines.at(5), "    " + std::string(75, '-'));
  EXPECT_EQ(lines.at(8), "    " + std::string(75, '-'));
  EXPECT_EQ(lines.at(15).substr(71), "--------");
  EXPECT_EQ(std::string(t.port.paper).find('\xc4'), std::string::npos);
}

TEST(RunEnd, FeedsToTheTopOfTheNextPageOrForm) {
  struct Case {
    PaperKind paperKind;
    int pagePosition;
    std::string sent;
  };
  const Case cases[] = {
      {PaperKind::standard, 1, std::string(42, '\n') + "\r\n"},
      {PaperKind::standard, 2, std::string(20, '\n') + "\r\n"},
      {PaperKind::standard, 3, " \r\n"},
      {PaperKind::blankForms, 1, " \r\n"},
      {PaperKind::printedForms, 1, " \r\n"},
  };
  for (const Case& c : cases) {
    test::CapturePort port;
    PrinterStream printer(port);
    printRunEnd(printer, c.paperKind, c.pagePosition);
    printer.flush();
    EXPECT_EQ(port.paper, c.sent) << static_cast<int>(c.paperKind) << "/" << c.pagePosition;
  }
  test::CapturePort port;
  PrinterStream printer(port);
  printPageBreak(printer);
  printer.flush();
  EXPECT_EQ(port.paper, " \r\n");
}

}  // namespace
}  // namespace kestrano
