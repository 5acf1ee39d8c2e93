// Drawn pages against stored reference pictures, as a graphics library's
// test suite keeps one a surface: standard paper, forms, each payment code
// and the scan line, each sheet's first page at 72 dpi, compared pixel by
// pixel with a tolerance for the rasterizer's edges. KESTRANO_UPDATE_GOLDEN=1
// writes the pictures anew (look at them before keeping them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "options/scan_line_option.hpp"
#include "support/pdf_runs.hpp"
#include "support/poppler_tools.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::run;

struct Reference {
  const char* name;
  PaperKind paper;
  SheetChoice sheets;
  PaymentCodeKind code;
  const char* scanLine;  // nullptr: none
};

const Reference references[] = {
    {"standard_letter_code128", PaperKind::standard, {}, PaymentCodeKind::code128, nullptr},
    {"blank_forms_letter_qr", PaperKind::blankForms, {}, PaymentCodeKind::qr, nullptr},
    {"standard_a4_scan_line_code128",
     PaperKind::standard,
     {FormsPerSheet::three, Media::a4},
     PaymentCodeKind::code128,
     "a12 n3 d m9 c"},
    {"printed_form_scan_line_qr",
     PaperKind::printedForms,
     {FormsPerSheet::single, Media::letter},
     PaymentCodeKind::qr,
     "a12 n3 d m9 c"},
};

fs::path referenceFile(const char* name) {
  return fs::path(KESTRANO_SOURCE_DIR) / "tests" / "reference" / (std::string(name) + ".png");
}

// Pixels whose grey differs by more than a quarter of the scale; a few
// along the edges of glyphs and bars are the rasterizer's, not the drawing's.
long differingPixels(const test::Picture& a, const test::Picture& b) {
  long differ = 0;
  for (size_t i = 0; i < a.grey.size(); ++i) {
    if (std::abs(int{a.grey[i]} - int{b.grey[i]}) > 64) ++differ;
  }
  return differ;
}

TEST(ReferencePictures, DrawnPagesLookAsTheyDid) {
  if (std::system("command -v pngtopnm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pngtopnm (netpbm) is not installed";
  const bool rewrite = std::getenv("KESTRANO_UPDATE_GOLDEN") != nullptr;
  Booklet booklet = test::sampleBooklet(3);
  booklet.account = "7700-1234";
  for (const Reference& r : references) {
    SCOPED_TRACE(r.name);
    test::TempDir dir;
    std::optional<ScanLineTemplate> scanLine;
    if (r.scanLine) scanLine = readScanLineTemplate(r.scanLine).scanLine;
    const fs::path pdf = test::printToPdf(dir, "out", r.paper, r.sheets, r.code, booklet, scanLine);
    const fs::path drawn = dir.path() / "drawn";
    run("pdftoppm -gray -png -singlefile -r 72 " + quoted(pdf) + " " + quoted(drawn));
    const fs::path png = drawn.string() + ".png";
    if (rewrite) {
      fs::create_directories(referenceFile(r.name).parent_path());
      fs::copy_file(png, referenceFile(r.name), fs::copy_options::overwrite_existing);
      continue;
    }
    ASSERT_TRUE(fs::exists(referenceFile(r.name)))
        << referenceFile(r.name) << " is missing: KESTRANO_UPDATE_GOLDEN=1 writes it";
    const test::Picture now = test::readPnm(run("pngtopnm " + quoted(png)));
    const test::Picture then = test::readPnm(run("pngtopnm " + quoted(referenceFile(r.name))));
    ASSERT_EQ(now.width, then.width);
    ASSERT_EQ(now.height, then.height);
    // At most one pixel in a thousand.
    EXPECT_LE(differingPixels(now, then), static_cast<long>(now.grey.size() / 1000))
        << "the page drawn differs from " << referenceFile(r.name) << "; it is at " << png;
    if (HasFailure())
      fs::copy_file(png, fs::temp_directory_path() / (std::string(r.name) + ".png"),
                    fs::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace kestrano
