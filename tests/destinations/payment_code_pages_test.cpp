// Payment codes on the coupons of PDF jobs: every coupon's code scans back
// from a 300 dpi picture, in the coupons' order, and the pages' text is the
// same as without codes.

#include <gtest/gtest.h>

#include <filesystem>

#include "rules/device_error.hpp"
#include "support/pdf_runs.hpp"
#include "support/poppler_tools.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano {
namespace {

using test::printToPdf;
using test::quoted;
using test::run;

// The codes zbarimg reads in one coupon's part of a sheet, at 300 dpi.
std::string codesIn(const std::filesystem::path& pdf, int sheet, double top, double height,
                    const std::string& symbology) {
  const auto picture = pdf.parent_path() / "slot";
  const int y = static_cast<int>(top * 300 / 72), h = static_cast<int>(height * 300 / 72);
  run("pdftoppm -png -r 300 -f " + std::to_string(sheet) + " -l " + std::to_string(sheet) +
      " -singlefile -x 0 -y " + std::to_string(y) + " -W 2550 -H " + std::to_string(h) + " " +
      quoted(pdf) + " " + quoted(picture));
  // zbarimg exits 4 when it finds nothing; that shows as an empty answer here.
  return run("zbarimg --raw -q -Sdisable -S" + symbology + ".enable " +
             quoted(std::filesystem::path(picture.string() + ".png")) + " 2>/dev/null || true");
}

TEST(PaymentCodePages, EveryCouponsCodeScansBackInOrderAndTheTextStaysThePapers) {
  struct Case {
    PaperKind paper;
    FormsPerSheet forms;
    int perSheet;
    double firstTop, pitch;  // points: where coupon slots lie on a sheet
  };
  const Case cases[] = {
      {PaperKind::standard, FormsPerSheet::three, 3, 0, 264},
      {PaperKind::blankForms, FormsPerSheet::three, 3, 18, 252},
      {PaperKind::printedForms, FormsPerSheet::single, 1, 0, 252},
  };
  const Booklet booklet = test::sampleBooklet(4);  // two sheets of three, and a last coupon
  // Each coupon's account, number, amount and due date; the last one's amount
  // is the final payment as written, which it also carries on its own.
  const std::vector<std::string> expected = {"A-1001|1|$99.99|01/15/91", "A-1001|2|$99.99|02/15/91",
                                             "A-1001|3|$99.99|03/15/91",
                                             "A-1001|4|130.25|04/15/91|130.25"};
  for (const Case& c : cases) {
    for (const auto& [kind, symbology] : {std::pair{PaymentCodeKind::code128, "code128"},
                                          std::pair{PaymentCodeKind::qr, "qrcode"}}) {
      SCOPED_TRACE(std::string(symbology) + " on paper " +
                   std::to_string(static_cast<int>(c.paper)));
      test::TempDir dir;
      const auto withCodes =
          printToPdf(dir, "codes", c.paper, {c.forms, Media::letter}, kind, booklet);
      for (int n = 0; n < booklet.paymentCount; ++n) {
        const int sheet = n / c.perSheet + 1;
        const double top = c.firstTop + (n % c.perSheet) * c.pitch;
        EXPECT_EQ(codesIn(withCodes, sheet, top, c.pitch, symbology),
                  expected[static_cast<size_t>(n)] + "\n")
            << "coupon " << n + 1;
      }
      const auto without = printToPdf(dir, "plain", c.paper, {c.forms, Media::letter},
                                      PaymentCodeKind::none, booklet);
      // The same words at the same places, whatever the codes drew.
      for (const char* form : {"-layout", "-bbox"}) {
        const std::string command = std::string("pdftotext ") + form + " ";
        // -bbox lists words in its reading order, which drawings may change, and
        // places to a millionth of a point, which the drawings' operators may
        // round otherwise: sorted, to a hundredth.
        const std::string order =
            std::string(form) == "-bbox"
                ? " | perl -pe 's/(\\d+\\.\\d+)/sprintf(\"%.2f\",$1)/ge' | sort"
                : "";
        const std::string a =
            run(command + quoted(withCodes) + " - | grep -v '<title>\\|<meta'" + order);
        const std::string b =
            run(command + quoted(without) + " - | grep -v '<title>\\|<meta'" + order);
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        EXPECT_TRUE(a == b) << form << " differs at byte " << at << ": '" << a.substr(at, 80)
                            << "' / '" << b.substr(at, 80) << "'";
      }
    }
  }
}

// A code too wide for any free cells refuses the run before it prints,
// naming the coupon, and a print run of it anyway fails and leaves no file.
TEST(PaymentCodePages, ACodeThatFindsNoFreeCellsRefusesTheRun) {
  Booklet booklet = test::sampleBooklet(2);
  booklet.account = std::string(60, 'W');  // a Code 128 wider than the free cells
  const auto refusal = test::marksRefusalOf(PaperKind::standard, {}, PaymentCodeKind::code128,
                                            booklet, std::nullopt);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->find("coupon 1"), 0u) << *refusal;
  EXPECT_NE(refusal->find("payment code"), std::string::npos) << *refusal;
  test::TempDir dir;
  EXPECT_THROW(printToPdf(dir, "out", PaperKind::standard, {}, PaymentCodeKind::code128, booklet),
               DeviceError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "out"));
}

}  // namespace
}  // namespace kestrano
