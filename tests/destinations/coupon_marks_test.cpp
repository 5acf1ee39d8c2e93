// A real loan's coupons on every paper and sheet, with a payment code and a
// scan line both: every coupon gets both, each code reads back from the
// picture a lockbox takes (200 dpi, one bit), each scan line from the pages'
// text, the file is a clean PDF, and the coupons stay on their own places
// although their name and account push a field onto a line of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "options/scan_line_option.hpp"
#include "support/pdf_runs.hpp"
#include "support/poppler_tools.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano {
namespace {

using test::quoted;
using test::run;

struct Sheet {
  const char* name;
  PaperKind paper;
  SheetChoice sheets;
  int perSheet;
};

const Sheet sheets[] = {
    {"standard on Letter", PaperKind::standard, {FormsPerSheet::three, Media::letter}, 3},
    {"standard on A4", PaperKind::standard, {FormsPerSheet::three, Media::a4}, 3},
    {"blank forms three to Letter",
     PaperKind::blankForms,
     {FormsPerSheet::three, Media::letter},
     3},
    {"blank forms three to A4", PaperKind::blankForms, {FormsPerSheet::three, Media::a4}, 3},
    {"printed forms one a page",
     PaperKind::printedForms,
     {FormsPerSheet::single, Media::letter},
     1},
};

// A name of 26 characters and an account of 14: each pushes a field of the
// payment line onto a line of its own.
Booklet realLoan(int payments) {
  Booklet b = test::sampleBooklet(payments);
  b.customerName = "MARGARET ELIZABETH OKONKWO";
  b.account = "77001234567890";
  b.regularPayment = 1234.56f;
  b.finalPayment = "1,234.56";
  return b;
}

ScanLineTemplate templateOf(const char* text) {
  return *readScanLineTemplate(text).scanLine;
}

// The codes zbar reads on each sheet pictured as a lockbox images a stub.
std::multiset<std::string> codesOnSheets(const std::filesystem::path& pdf, const char* symbology) {
  const auto base = pdf.parent_path() / "mono";
  run("pdftoppm -mono -r 200 " + quoted(pdf) + " " + quoted(base));
  std::multiset<std::string> codes;
  for (const auto& entry : std::filesystem::directory_iterator(pdf.parent_path())) {
    if (entry.path().extension() != ".pbm") continue;
    std::istringstream found(run("zbarimg --raw -q -Sdisable -S" + std::string(symbology) +
                                 ".enable " + quoted(entry.path()) + " 2>/dev/null || true"));
    for (std::string line; std::getline(found, line);) codes.insert(line);
  }
  return codes;
}

// The scan lines in the pages' text, as the words from the account's digits on.
std::vector<std::string> scanLines(const std::filesystem::path& pdf, const std::string& first) {
  const auto words = test::pdfWords(pdf);
  std::vector<std::string> lines;
  for (const test::PdfWord& start : words) {
    if (start.text != first) continue;
    std::vector<const test::PdfWord*> line;
    for (const test::PdfWord& w : words) {
      if (w.sheet == start.sheet && std::abs(w.yMin - start.yMin) < 0.5 && w.xMin >= start.xMin)
        line.push_back(&w);
    }
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->xMin < b->xMin; });
    std::string text;
    for (const auto* w : line) text += (text.empty() ? "" : " ") + w->text;
    // Not the account where the payment line prints it: a field of digits follows.
    const size_t after = first.size();
    if (text.size() > after + 2 && text[after] == ' ' && std::isdigit(text[after + 1]))
      lines.push_back(text);
  }
  return lines;
}

TEST(CouponMarks, ARealLoanGetsItsCodeAndScanLineOnEveryPaper) {
  const Booklet loan = realLoan(7);
  const ScanLineTemplate scan = templateOf("a14 n3 d m9 c");
  const std::vector<std::string> codes = {
      "77001234567890|1|$1,234.56|01/15/91",        "77001234567890|2|$1,234.56|02/15/91",
      "77001234567890|3|$1,234.56|03/15/91",        "77001234567890|4|$1,234.56|04/15/91",
      "77001234567890|5|$1,234.56|05/15/91",        "77001234567890|6|$1,234.56|06/15/91",
      "77001234567890|7|1,234.56|07/15/91|1,234.56"};
  for (const Sheet& s : sheets) {
    for (const auto& [code, symbology] : {std::pair{PaymentCodeKind::code128, "code128"},
                                          std::pair{PaymentCodeKind::qr, "qrcode"}}) {
      SCOPED_TRACE(std::string(s.name) + ", " + symbology);
      ASSERT_EQ(test::marksRefusalOf(s.paper, s.sheets, code, loan, scan), std::nullopt);
      test::TempDir dir;
      const auto pdf = test::printToPdf(dir, "out", s.paper, s.sheets, code, loan, scan);
      EXPECT_EQ(run("qpdf --check " + quoted(pdf) + " 2>&1 | grep -ci warning || true"), "0\n");
      EXPECT_EQ(codesOnSheets(pdf, symbology),
                std::multiset<std::string>(codes.begin(), codes.end()));
      const auto lines = scanLines(pdf, "77001234567890");
      ASSERT_EQ(lines.size(), 7u);
      // Coupon 3, due 03/15/91, 123456 cents; the last one its final payment.
      EXPECT_EQ(lines[2].substr(0, 35), "77001234567890 003 031591 000123456");
      EXPECT_EQ(lines[6].substr(0, 35), "77001234567890 007 071591 000123456");
    }
  }
}

// The words of the same lines of a coupon lie at the same place on the pages
// whether its payment line pushed a field onto a line of its own or not.
TEST(CouponMarks, ACouponThatPushesALineKeepsItsPlaceOnThePage) {
  Booklet plain = test::sampleBooklet(4);
  const Booklet pushed = realLoan(4);
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(s.name);
    test::TempDir dir;
    const auto where = [&](const Booklet& b, const char* folder) {
      std::vector<std::pair<int, long>> places;
      for (const auto& w : test::pdfWords(
               test::printToPdf(dir, folder, s.paper, s.sheets, PaymentCodeKind::none, b))) {
        if (w.text == "AMT.ENCL" || w.text == "Mail")
          places.emplace_back(w.sheet, std::lround(w.yMin));
      }
      std::sort(places.begin(), places.end());
      return places;
    };
    EXPECT_EQ(where(pushed, "pushed"), where(plain, "plain"));
  }
}

// However many coupons, and whatever the amount's printed form, each coupon
// gets its scan line.
TEST(CouponMarks, LongBookletsAndLargeAmountsGetTheirScanLines) {
  Booklet longest = test::sampleBooklet(32767);
  longest.account = "7700-1234";
  EXPECT_EQ(test::marksRefusalOf(PaperKind::standard, {}, PaymentCodeKind::none, longest,
                                 templateOf("a12 n5 d m9 c")),
            std::nullopt);

  Booklet thousand = test::sampleBooklet(1000);
  thousand.account = "7700-1234";
  thousand.regularPayment = 123456.78f;  // printed "%$123,456.78"
  const ScanLineTemplate scan = templateOf("a12 n4 d m12 c");
  ASSERT_EQ(test::marksRefusalOf(PaperKind::standard, {}, PaymentCodeKind::none, thousand, scan),
            std::nullopt);
  test::TempDir dir;
  const auto pdf =
      test::printToPdf(dir, "out", PaperKind::standard, {}, PaymentCodeKind::none, thousand, scan);
  const auto lines = scanLines(pdf, "000077001234");
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[99].substr(0, 12 + 1 + 4), "000077001234 0100");
  EXPECT_NE(lines[99].find(" 000012345678 "), std::string::npos) << lines[99];
  EXPECT_EQ(lines[998].substr(0, 17), "000077001234 0999");
}

}  // namespace
}  // namespace kestrano
