// A part of a booklet printed alone: each coupon as the whole run lays it
// out, and the first coupon at the top as in a whole run.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "paper/booklet_run.hpp"
#include "paper/coupon_layout.hpp"
#include "support/sample_booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

int lineFeeds(const std::string& paper) {
  return static_cast<int>(std::count(paper.begin(), paper.end(), '\n'));
}

// Takes the coupons laid out, and keeps their lines as the printer would get
// them (the lead, the coupon, the separator) and where each coupon's own
// lines lie among them.
class CouponCutter : public PrinterPort, public CouponPages {
 public:
  PortResult send(const std::uint8_t* bytes, size_t count) override {
    paper.append(reinterpret_cast<const char*>(bytes), count);
    return {count, PrinterStatus::taken};
  }
  PortResult endJob() override { return {}; }
  bool printsAsItGoes() const override { return false; }
  CouponPages* couponPages() override { return this; }
  PortResult addCoupon(const CouponLayout& coupon) override {
    starts.push_back(paper.size());
    if (coupon.leadBlank) paper += " \r\n";
    for (int i = 0; i < coupon.lines.count(); ++i) (paper += coupon.lines.line(i)) += "\r\n";
    ends.push_back(paper.size());
    for (int i = 0; i < coupon.separator.count(); ++i)
      (paper += coupon.separator.line(i)) += "\r\n";
    return {};
  }
  std::optional<std::string> marksRefusal(const CouponLayout&) override { return std::nullopt; }

  // The coupon's lines, without the blank line that opens a page or a run.
  std::string coupon(size_t index) const {
    const size_t from = starts.at(index) + leadOf(index);
    return paper.substr(from, ends.at(index) - from);
  }
  // The paper with each coupon's lines as one '#': the leads, separators,
  // page breaks and the run's end.
  std::string frame() const {
    std::string rest;
    size_t at = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
      rest += paper.substr(at, starts[i] + leadOf(i) - at) + "#";
      at = ends[i];
    }
    return rest + paper.substr(at);
  }
  // The lines before a coupon's last `ownLines` ones: the lead, if any.
  size_t leadOf(size_t index) const {
    size_t from = ends.at(index);
    for (int line = 0; line <= ownLines; ++line) from = paper.rfind('\n', from - 1);
    return from + 1 - starts.at(index);
  }
  int ownLines = 0;  // the lines of a coupon without a lead
  std::string paper;
  std::vector<size_t> starts, ends;
};

CouponCutter printRun(const Booklet& booklet, const RunChoices& choices, int ownLines = 0) {
  SetupRecord setup;
  setup.companyName = "KESTRANO SAMPLE LENDING";
  setup.printCutLine = "Y";
  setup.paymentNumberTab = 34;
  setup.accountTab = 46;
  setup.paymentDueTab = 67;
  setup.dueDateTab = 59;
  setup.lateChargeTab = 72;
  setup.addressWindowTab = 10;
  setup.lateChargeDisclosure = "$5.00";
  CouponCutter port;
  port.ownLines = ownLines;
  PrinterStream printer(port);
  printBookletRun(printer, setup, booklet, choices, {});
  return port;
}

TEST(CouponRange, EachCouponAsTheWholeRunPrintsItOnWholePages) {
  struct Case {
    int count, first, last;
  };
  const Case cases[] = {{12, 3, 4},   {12, 7, 7}, {12, 1, 2}, {12, 10, 12},
                        {12, 12, 12}, {7, 2, 6},  {1, 1, 1}};
  for (const PaperKind paper :
       {PaperKind::standard, PaperKind::blankForms, PaperKind::printedForms}) {
    for (const bool copy : {true, false}) {
      // The second coupon of a run never has a lead, on any paper.
      const CouponCutter two = printRun(test::sampleBooklet(2), {paper, copy, 1, 0});
      const int own =
          lineFeeds(two.paper.substr(two.starts.at(1), two.ends.at(1) - two.starts.at(1)));
      for (const Case& c : cases) {
        const Booklet booklet = test::sampleBooklet(c.count);
        const CouponCutter whole = printRun(booklet, {paper, copy, 1, 0}, own);
        const CouponCutter part = printRun(booklet, {paper, copy, c.first, c.last}, own);
        const std::string what = std::to_string(c.first) + " to " + std::to_string(c.last) +
                                 " of " + std::to_string(c.count) + ", paper " +
                                 std::to_string(static_cast<int>(paper)) + (copy ? ", copy" : "");
        const int coupons = c.last - c.first + 1;
        ASSERT_EQ(part.starts.size(), static_cast<size_t>(coupons)) << what;
        for (int i = 0; i < coupons; ++i) {
          EXPECT_EQ(part.coupon(static_cast<size_t>(i)),
                    whole.coupon(static_cast<size_t>(c.first - 1 + i)))
              << what << ": coupon " << c.first + i;
        }
        // Around its coupons the paper is that of a whole run of as many:
        // the first coupon begins as coupon 1 does, the last ends the run.
        const CouponCutter same = printRun(test::sampleBooklet(coupons), {paper, copy, 1, 0}, own);
        EXPECT_EQ(part.frame(), same.frame()) << what;
        EXPECT_EQ(lineFeeds(part.paper), lineFeeds(same.paper)) << what;
        EXPECT_EQ(part.paper.find("130.25") != std::string::npos, c.last == c.count) << what;
      }
    }
  }
}

}  // namespace
}  // namespace kestrano
