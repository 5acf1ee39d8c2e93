// The scan line on the coupons of PDF jobs: read back from the pages' text,
// in the same place on every coupon, and in a 300 dpi picture clear of the
// paper's ink above, below and beside it and 0.25 in inside the sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "options/scan_line_option.hpp"
#include "support/pdf_runs.hpp"
#include "support/poppler_tools.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano {
namespace {

using test::quoted;
using test::run;

struct PaperCase {
  const char* name;
  PaperKind paper;
  SheetChoice sheets;
  int perSheet;
  double firstTop, pitch;  // points: where coupon slots lie on a sheet
};

const PaperCase papers[] = {
    {"standard on Letter", PaperKind::standard, {FormsPerSheet::three, Media::letter}, 3, 0, 264},
    {"standard on A4",
     PaperKind::standard,
     {FormsPerSheet::three, Media::a4},
     3,
     (841.89 - 792) / 2,
     264},
    {"blank forms three to a Letter sheet",
     PaperKind::blankForms,
     {FormsPerSheet::three, Media::letter},
     3,
     (792 / 3 - 252) / 2,
     792 / 3},
    {"blank forms three to an A4 sheet",
     PaperKind::blankForms,
     {FormsPerSheet::three, Media::a4},
     3,
     (841.89 / 3 - 252) / 2,
     841.89 / 3},
    {"printed forms one a page",
     PaperKind::printedForms,
     {FormsPerSheet::single, Media::letter},
     1,
     0,
     252},
};

// The worked example's loan: coupon 1 is 7700-1234, due 03/09/98, $212.40.
Booklet exampleLoan() {
  Booklet b = test::sampleBooklet(4);
  b.account = "7700-1234";
  b.regularPayment = 212.40f;
  b.startDate = "03/09/98";
  return b;
}

ScanLineTemplate exampleTemplate() {
  return *readScanLineTemplate("a12 n3 d m9 c").scanLine;
}

// Each coupon's line, its check digit worked out by hand.
const char* const expectedLines[] = {
    "000077001234 001 030998 000021240 9", "000077001234 002 040998 000021240 7",
    "000077001234 003 050998 000021240 5",
    "000077001234 004 060998 000013025 8",  // the final payment, 130.25
};

struct FoundLine {
  int sheet;
  double x, y;
  std::string text;
};

// The scan lines in the pages' text: the words on a line from one that is
// the account's twelve digits, as far as the line's 35 characters reach.
std::vector<FoundLine> scanLinesIn(const std::filesystem::path& pdf) {
  const auto words = test::pdfWords(pdf);
  std::vector<FoundLine> found;
  for (const test::PdfWord& first : words) {
    if (first.text != "000077001234") continue;
    std::vector<const test::PdfWord*> line;
    for (const test::PdfWord& w : words) {
      if (w.sheet == first.sheet && std::abs(w.yMin - first.yMin) < 0.5 &&
          w.xMin >= first.xMin - 0.01 && w.xMin < first.xMin + 35 * 7.2) {
        line.push_back(&w);
      }
    }
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->xMin < b->xMin; });
    std::string text;
    for (const auto* w : line) text += (text.empty() ? "" : " ") + w->text;
    found.push_back({first.sheet, first.xMin, first.yMin, text});
  }
  std::sort(found.begin(), found.end(), [](const FoundLine& a, const FoundLine& b) {
    return std::tie(a.sheet, a.y) < std::tie(b.sheet, b.y);
  });
  return found;
}

TEST(ScanLinePages, EveryCouponsLineReadsBackFromTheTextInTheSamePlace) {
  const Booklet booklet = exampleLoan();
  for (const PaperCase& c : papers) {
    for (const PaymentCodeKind code : {PaymentCodeKind::none, PaymentCodeKind::code128}) {
      SCOPED_TRACE(std::string(c.name) +
                   (code == PaymentCodeKind::none ? "" : ", with a payment code"));
      ASSERT_EQ(test::marksRefusalOf(c.paper, c.sheets, code, booklet, exampleTemplate()),
                std::nullopt);
      test::TempDir dir;
      const auto pdf =
          test::printToPdf(dir, "out", c.paper, c.sheets, code, booklet, exampleTemplate());
      const auto lines = scanLinesIn(pdf);
      ASSERT_EQ(lines.size(), 4u);
      for (size_t n = 0; n < lines.size(); ++n) {
        EXPECT_EQ(lines[n].text, expectedLines[n]) << "coupon " << n + 1;
        EXPECT_EQ(lines[n].sheet, static_cast<int>(n) / c.perSheet);
        // The same place in each coupon's part of its sheet.
        const double down = lines[n].y - c.firstTop -
                            static_cast<double>(n % static_cast<size_t>(c.perSheet)) * c.pitch;
        const double firstDown = lines[0].y - c.firstTop;
        EXPECT_NEAR(down, firstDown, 0.01) << "coupon " << n + 1;
        EXPECT_NEAR(lines[n].x, lines[0].x, 0.01) << "coupon " << n + 1;
      }
      // One writer drew the page: the grid's font is its only font, the
      // line's OCR-A glyphs being shapes of their own.
      const std::string fonts = run("pdffonts " + quoted(pdf));
      EXPECT_EQ(fonts.find("OCRA"), std::string::npos) << fonts;
      EXPECT_NE(fonts.find("+DejaVuSansMono"), std::string::npos) << fonts;
    }
  }
}

std::vector<test::Picture> pictures(const std::filesystem::path& pdf) {
  std::vector<test::Picture> out;
  const int sheets = std::stoi(test::pdfInfo(pdf, "Pages"));
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const auto base = pdf.parent_path() / ("sheet" + std::to_string(sheet));
    run("pdftoppm -gray -singlefile -r 300 -f " + std::to_string(sheet) + " -l " +
        std::to_string(sheet) + " " + quoted(pdf) + " " + quoted(base));
    out.push_back(test::readPnm(test::readFile(base.string() + ".pgm")));
  }
  return out;
}

// A lockbox reads the line in a band clear of other ink, 0.2 in above and
// below it and 0.25 in beside it, payment codes included, with its baseline
// at least 0.25 in above its coupon's bottom edge and 0.25 in inside the sheet.
TEST(ScanLinePages, TheLineHasItsClearBandAndKeepsInsideTheSheet) {
  constexpr double pixelsAPoint = 300 / 72.0;
  const int clearAbove = static_cast<int>(std::floor(14.4 * pixelsAPoint));  // 0.2 in
  const int clearSide = static_cast<int>(std::floor(18 * pixelsAPoint));     // 0.25 in
  const Booklet booklet = exampleLoan();
  for (const PaperCase& c : papers) {
    for (const PaymentCodeKind code :
         {PaymentCodeKind::none, PaymentCodeKind::code128, PaymentCodeKind::qr}) {
      SCOPED_TRACE(std::string(c.name) + " code " + std::to_string(static_cast<int>(code)));
      test::TempDir dir;
      const auto pdf =
          test::printToPdf(dir, "lined", c.paper, c.sheets, code, booklet, exampleTemplate());
      const auto sheets = pictures(pdf);
      const auto lines = scanLinesIn(pdf);
      ASSERT_EQ(lines.size(), 4u);
      for (size_t n = 0; n < lines.size(); ++n) {
        const FoundLine& line = lines[n];
        const test::Picture& p = sheets[static_cast<size_t>(line.sheet)];
        // The line's ink: what is dark where its text lies (its 35 cells, a line high).
        const int x0 = static_cast<int>(line.x * pixelsAPoint) - 2;
        const int x1 = static_cast<int>((line.x + 35 * 7.2) * pixelsAPoint) + 2;
        const int y0 = static_cast<int>((line.y - 4) * pixelsAPoint);
        const int y1 = static_cast<int>((line.y + 12) * pixelsAPoint) + 2;
        int left = p.width, right = -1, top = p.height, bottom = -1;
        for (int y = y0; y <= y1; ++y) {
          for (int x = x0; x <= x1; ++x) {
            if (!p.dark(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
        }
        ASSERT_GE(right, left);
        const double edge =
            std::min({left, top, p.width - 1 - right, p.height - 1 - bottom}) / pixelsAPoint;
        EXPECT_GE(edge + 1 / pixelsAPoint, 18.0) << line.text;
        // The coupon's bottom edge: its third of the page, or its form's.
        const double slotBottom =
            c.firstTop + static_cast<double>(n % static_cast<size_t>(c.perSheet) + 1) * c.pitch;
        EXPECT_GE(slotBottom - (bottom + 1) / pixelsAPoint, 18.0) << line.text;
        int inked = 0;
        for (int y = top - clearAbove; y <= bottom + clearAbove; ++y) {
          for (int x = left - clearSide; x <= right + clearSide; ++x) {
            const bool own = y >= top && y <= bottom && x >= left && x <= right;
            if (!own && p.dark(x, y)) ++inked;
          }
        }
        EXPECT_EQ(inked, 0) << line.text;
      }
    }
  }
}

TEST(ScanLinePages, ABookletWhoseCouponsHaveNoPlaceOrWhoseValuesDoNotFitIsRefused) {
  const SetupRecord setup = test::deliveredRecord();
  const RunChoices run{PaperKind::standard, true, 1, 0};
  // 79 characters leave no line of the grid's 80 columns a blank cell each side.
  const auto wide = readScanLineTemplate("a40 a38").scanLine;
  ASSERT_TRUE(wide);
  const auto noPlace =
      test::marksRefusalOf(run.paper, {}, PaymentCodeKind::none, exampleLoan(), *wide, setup);
  ASSERT_TRUE(noPlace);
  EXPECT_NE(noPlace->find("no place for a scan line of 79 characters"), std::string::npos)
      << *noPlace;
  Booklet longAccount = exampleLoan();
  longAccount.account = "7700-1234-56789";
  EXPECT_EQ(test::marksRefusalOf(run.paper, {}, PaymentCodeKind::none, longAccount,
                                 exampleTemplate(), setup),
            "the scan line's field a12 cannot hold the account '7700-1234-56789' (13 digits) on "
            "coupon 1");
}

}  // namespace
}  // namespace kestrano
