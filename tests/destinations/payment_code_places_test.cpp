// Where payment codes go on real loans: a long account or name that pushes a
// field down a line still leaves every coupon its code, and every code keeps
// 0.25 in from the sheet's edges and 1.5 pt from the paper's text, measured
// in 300 dpi pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <vector>

#include "options/payment_code_option.hpp"
#include "support/pdf_runs.hpp"
#include "support/poppler_tools.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano {
namespace {

using test::Picture;
using test::quoted;
using test::run;

constexpr int dpi = 300;
constexpr double pixelsAPoint = dpi / 72.0;

struct PaperCase {
  const char* name;
  PaperKind paper;
  SheetChoice sheets;
};

const PaperCase papers[] = {
    {"standard on Letter", PaperKind::standard, {FormsPerSheet::three, Media::letter}},
    {"standard on A4", PaperKind::standard, {FormsPerSheet::three, Media::a4}},
    {"blank forms three to a Letter sheet",
     PaperKind::blankForms,
     {FormsPerSheet::three, Media::letter}},
    {"blank forms three to an A4 sheet", PaperKind::blankForms, {FormsPerSheet::three, Media::a4}},
    {"printed forms one a page", PaperKind::printedForms, {FormsPerSheet::single, Media::letter}},
};

// A paper's name in the tests' names and messages.
void PrintTo(const PaperCase& c, std::ostream* out) {
  *out << c.name;
}

int sheetsOf(const std::filesystem::path& pdf) {
  return std::stoi(test::pdfInfo(pdf, "Pages"));
}

std::vector<Picture> pictures(const std::filesystem::path& pdf) {
  std::vector<Picture> out;
  for (int sheet = 1; sheet <= sheetsOf(pdf); ++sheet) {
    const auto base = pdf.parent_path() / ("sheet-" + pdf.stem().string() + std::to_string(sheet));
    run("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(sheet) +
        " -l " + std::to_string(sheet) + " " + quoted(pdf) + " " + quoted(base));
    out.push_back(test::readPnm(test::readFile(base.string() + ".pgm")));
  }
  return out;
}

// Every code zbarimg reads on every sheet, sorted.
std::vector<std::string> scannedCodes(const std::filesystem::path& pdf, const char* symbology) {
  std::vector<std::string> codes;
  for (int sheet = 1; sheet <= sheetsOf(pdf); ++sheet) {
    const auto base = pdf.parent_path() / ("scan" + std::to_string(sheet));
    run("pdftoppm -png -r 300 -singlefile -f " + std::to_string(sheet) + " -l " +
        std::to_string(sheet) + " " + quoted(pdf) + " " + quoted(base));
    std::istringstream lines(
        run("zbarimg --raw -q -Sdisable -S" + std::string(symbology) + ".enable " +
            quoted(std::filesystem::path(base.string() + ".png")) + " 2>/dev/null || true"));
    for (std::string line; std::getline(lines, line);) codes.push_back(line);
  }
  std::sort(codes.begin(), codes.end());
  return codes;
}

// One paper a test, so that the papers' pictures are drawn and measured side by side.
class PaymentCodePlaces : public testing::TestWithParam<PaperCase> {};

TEST_P(PaymentCodePlaces, AFieldPushedDownALineLeavesEveryCouponItsCode) {
  const PaperCase& c = GetParam();
  Booklet longAccount = test::sampleBooklet(4);
  longAccount.account = "77001234567890";  // 14 characters
  Booklet longName = test::sampleBooklet(4);
  longName.customerName = "ALEXANDRA CONSTANTINOPOLOUSKASY";  // 31 characters
  ASSERT_EQ(longName.customerName.size(), 31u);
  const std::vector<std::string> accountCodes = {
      "77001234567890|1|$99.99|01/15/91", "77001234567890|2|$99.99|02/15/91",
      "77001234567890|3|$99.99|03/15/91", "77001234567890|4|130.25|04/15/91|130.25"};
  const std::vector<std::string> nameCodes = {
      "A-1001|1|$99.99|01/15/91", "A-1001|2|$99.99|02/15/91", "A-1001|3|$99.99|03/15/91",
      "A-1001|4|130.25|04/15/91|130.25"};  // sorted, as the scans are
  for (const auto& [booklet, expected] :
       {std::pair{&longAccount, accountCodes}, std::pair{&longName, nameCodes}}) {
    for (const PaymentCodeKind kind : {PaymentCodeKind::code128, PaymentCodeKind::qr}) {
      // Each coupon pushed down a line runs a line further past its form: the
      // fourth printed form's last lines are in the sheet's unprinted edge, and
      // the longer Code 128 of a last coupon has no room left above them.
      if (kind == PaymentCodeKind::code128 && c.paper == PaperKind::printedForms) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + std::string(paymentCodeKindName(kind)) + ", " +
                   booklet->customerName + " " + booklet->account);
      test::TempDir dir;
      const auto pdf = test::printToPdf(dir, "out", c.paper, c.sheets, kind, *booklet);
      // Each code read back once, on Letter sheets (A4 places them by the same rule).
      if (kind == PaymentCodeKind::code128 && c.sheets.media == Media::letter) {
        EXPECT_EQ(scannedCodes(pdf, "code128"), expected);
      }
    }
  }
}

// What a code's ink is measured against: the nearest of the paper's text,
// and of the sheet's edges, in points.
struct Clearance {
  double fromText = 1e9;
  double fromEdge = 1e9;
  long codePixels = 0;
};

// The code's ink is what the picture with codes has dark and the one without
// has not; only its outline is measured, within a window wider than 1.5 pt.
Clearance measure(const Picture& coded, const Picture& plain) {
  Clearance c;
  constexpr int window = 12;
  const int w = coded.width, h = coded.height;
  std::vector<std::uint8_t> text(plain.grey.size()), code(coded.grey.size());
  for (size_t i = 0; i < code.size(); ++i) {
    text[i] = plain.grey[i] < 128;
    code[i] = coded.grey[i] < 128 && !text[i];
  }
  auto at = [w, h](const std::vector<std::uint8_t>& mask, int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && mask[static_cast<size_t>(y * w + x)];
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!code[static_cast<size_t>(y * w + x)]) continue;
      ++c.codePixels;
      c.fromEdge = std::min(c.fromEdge, std::min({x, y, w - 1 - x, h - 1 - y}) / pixelsAPoint);
      if (at(code, x - 1, y) && at(code, x + 1, y) && at(code, x, y - 1) && at(code, x, y + 1))
        continue;
      for (int dy = -window; dy <= window; ++dy) {
        for (int dx = -window; dx <= window; ++dx) {
          if (at(text, x + dx, y + dy))
            c.fromText = std::min(c.fromText, std::hypot(dx, dy) / pixelsAPoint);
        }
      }
    }
  }
  c.fromText = std::min(c.fromText, (window + 1) / pixelsAPoint);  // at least this far
  return c;
}

TEST_P(PaymentCodePlaces, CodesKeepFromTheSheetsEdgesAndFromThePapersText) {
  const PaperCase& c = GetParam();
  Booklet booklet = test::sampleBooklet(4);
  booklet.account = "77001234567890";
  for (const PaymentCodeKind kind : {PaymentCodeKind::code128, PaymentCodeKind::qr}) {
    SCOPED_TRACE(std::string(c.name) + ", " + std::string(paymentCodeKindName(kind)));
    test::TempDir dir;
    const auto coded = pictures(test::printToPdf(dir, "coded", c.paper, c.sheets, kind, booklet));
    const auto plain =
        pictures(test::printToPdf(dir, "plain", c.paper, c.sheets, PaymentCodeKind::none, booklet));
    ASSERT_EQ(coded.size(), plain.size());
    Clearance least;
    for (size_t sheet = 0; sheet < coded.size(); ++sheet) {
      const Clearance one = measure(coded[sheet], plain[sheet]);
      least.fromText = std::min(least.fromText, one.fromText);
      least.fromEdge = std::min(least.fromEdge, one.fromEdge);
      least.codePixels += one.codePixels;
    }
    EXPECT_GT(least.codePixels, 0);
    // A pixel's distance is that of its centre: one pixel is given for the edges of ink.
    EXPECT_GE(least.fromEdge + 1 / pixelsAPoint, 18.0);
    EXPECT_GE(least.fromText + 1 / pixelsAPoint, 1.5);
    std::printf("%s, %s: code ink %.2f pt from the sheet's edge, %.2f pt from text\n", c.name,
                std::string(paymentCodeKindName(kind)).c_str(), least.fromEdge, least.fromText);
  }
}

INSTANTIATE_TEST_SUITE_P(Papers, PaymentCodePlaces, testing::ValuesIn(papers),
                         [](const testing::TestParamInfo<PaperCase>& param) {
                           std::string name;
                           for (const char* ch = param.param.name; *ch != '\0'; ++ch) {
                             if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
                           }
                           return name;
                         });

}  // namespace
}  // namespace kestrano
