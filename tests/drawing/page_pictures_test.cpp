#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/page_drawing.hpp"
#include "support/drawing_test.hpp"
#include "support/poppler_tools.hpp"

namespace kestrano {
namespace {

using namespace test;

class PagePictures : public DrawingTest {};

// A rule drawn along a line from one cell to another has a row of pixels
// that are all dark from the first cell's middle to the last one's (a
// corner's stroke starts at its middle), and a rule down a column likewise
// a column of them.
void expectUnbrokenRule(const Picture& p, double dpi, double left, double top, int line,
                        int fromColumn, int toColumn) {
  // Pixels per point. At 300 dpi, columns 4 to 22 with left at 18 run from 50.4 to 180 points,
  // about pixels 210 to 750.
  const double s = dpi / 72;
  const int x0 = static_cast<int>((left + (fromColumn + 0.5) * 7.2) * s);
  const int x1 = static_cast<int>((left + (toColumn + 0.5) * 7.2) * s);
  const int y0 = static_cast<int>((top + line * 12) * s),
            y1 = static_cast<int>((top + (line + 1) * 12) * s);
  int best = 0;
  // The whole height of the line is searched, so the test does not depend on where in the cell the
  // stroke lies or how thick it is.
  for (int y = y0; y < y1; ++y) {
    int run = 0;
    // Counting starts at x0 and stops at the first pixel that is not dark, so a single gap
    // anywhere leaves the row short of the full length.
    for (int x = x0; x <= x1 && p.dark(x, y); ++x) ++run;
    best = std::max(best, run);
  }
  EXPECT_EQ(best, x1 - x0 + 1) << "across line " << line + 1 << " at " << dpi << " dpi";
}

// The same test turned on its side: each pixel column within the cell's width is followed down
// from the middle of the first line to the middle of the last.
void expectUnbrokenColumn(const Picture& p, double dpi, double left, double top, int column,
                          int fromLine, int toLine) {
  const double s = dpi / 72;
  const int y0 = static_cast<int>((top + (fromLine + 0.5) * 12) * s);
  const int y1 = static_cast<int>((top + (toLine + 0.5) * 12) * s);
  const int x0 = static_cast<int>((left + column * 7.2) * s),
            x1 = static_cast<int>((left + (column + 1) * 7.2) * s);
  int best = 0;
  for (int x = x0; x < x1; ++x) {
    int run = 0;
    for (int y = y0; y <= y1 && p.dark(x, y); ++y) ++run;
    best = std::max(best, run);
  }
  EXPECT_EQ(best, y1 - y0 + 1) << "down column " << column + 1 << " at " << dpi << " dpi";
}

// Two boxes side by side, and below them the coupon's rule.
const std::string frameJob =
    "\r\n"
    "    \xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc2\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf\r\n"
    "    \xb3        \xb3        \xb3\r\n"
    "    \xc3\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc5\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xb4\r\n"
    "    \xb3        \xb3        \xb3\r\n"
    "    \xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc1\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9\r\n";

void expectJoinedFrames(const Picture& p, double dpi) {
  for (int line : {1, 3, 5}) expectUnbrokenRule(p, dpi, 18, 0, line, 4, 22);
  for (int column : {4, 13, 22}) expectUnbrokenColumn(p, dpi, 18, 0, column, 1, 5);
}

TEST_F(PagePictures, RulesAndFramesJoinWithoutAGapInPopplersPictures) {
  const fs::path coupons =
      writePdf("coupons.pdf", fixture("print_standard_nocut_7.prn"), PaperKind::standard);
  const fs::path frames = writePdf("frames.pdf", frameJob, PaperKind::standard);
  // A line of 12 points is 50 pixels at 300 dpi but 33.3 at 200, where cell edges fall inside a
  // pixel and a gap between characters could show.
  for (int dpi : {200, 300}) {
    SCOPED_TRACE(dpi);
    auto picture = [&](const fs::path& pdf) {
      const fs::path out = dir_ / (pdf.stem().string() + std::to_string(dpi));
      // With -singlefile the output name gets no page number, only the .pgm that goes with -gray,
      // so the name read below is known.
      run("pdftoppm -gray -singlefile -f 1 -l 1 -r " + std::to_string(dpi) + " " + quoted(pdf) +
          " " + quoted(out));
      return readPnm(readFile(out.string() + ".pgm"));
    };
    const Picture page = picture(coupons);
    // Stops here if the size is wrong, since the pixel places below are worked out from the dpi.
    // At 200 dpi the width is 1700.
    ASSERT_EQ(page.width, static_cast<int>(std::lround(8.5 * dpi)));
    // The rule under the lender's address, columns 5 to 79.
    expectUnbrokenRule(page, dpi, 18, 0, 6, 4, 78);
    expectJoinedFrames(picture(frames), dpi);
  }
}

// A laser printer leaves about 0.17 in of every sheet's edge unprinted:
// nothing drawn, the cut lines and rules included, comes nearer. A form on a
// page of its own is fed as a form and has no such margin.
TEST_F(PagePictures, NothingIsDrawnWithinTheEdgeALaserCannotPrint) {
  struct Sheet {
    const char* job;
    PaperKind paper;
    SheetKind sheet;
  };
  const Sheet sheets[] = {
      {"print_standard_cut_2.prn", PaperKind::standard, SheetKind::letter},
      {"print_standard_cut_2.prn", PaperKind::standard, SheetKind::a4},
      {"print_blank_forms_3.prn", PaperKind::blankForms, SheetKind::letter},
      {"print_blank_forms_3.prn", PaperKind::blankForms, SheetKind::a4},
  };
  constexpr int dpi = 200;
  const int margin = static_cast<int>(std::ceil(0.17 * dpi));
  int n = 0;
  for (const Sheet& s : sheets) {
    SCOPED_TRACE(std::string(s.job) + (s.sheet == SheetKind::a4 ? " on A4" : " on Letter"));
    const fs::path pdf =
        writePdf("edge" + std::to_string(++n) + ".pdf", fixture(s.job), s.paper, onSheet(s.sheet));
    const fs::path out = dir_ / ("edge" + std::to_string(n));
    run("pdftoppm -gray -singlefile -f 1 -l 1 -r " + std::to_string(dpi) + " " + quoted(pdf) + " " +
        quoted(out));
    const Picture p = readPnm(readFile(out.string() + ".pgm"));
    int left = p.width, right = p.width, top = p.height, bottom = p.height;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (!p.dark(x, y)) continue;
        left = std::min(left, x);
        right = std::min(right, p.width - 1 - x);
        top = std::min(top, y);
        bottom = std::min(bottom, p.height - 1 - y);
      }
    }
    ASSERT_LT(left, p.width) << "nothing drawn";
    EXPECT_GE(left, margin);
    EXPECT_GE(right, margin);
    EXPECT_GE(top, margin);
    EXPECT_GE(bottom, margin);
  }
}

TEST_F(PagePictures, APictureOfAPageAtItsResolution) {
  const std::vector<Page> pages = pagesOf(frameJob, PaperKind::standard);
  const std::vector<Page> forms =
      pagesOf(fixture("print_blank_forms_3.prn"), PaperKind::blankForms);
  // Holds a reference to its page, so the vectors above must outlive the table.
  struct Size {
    const Page& page;
    PaperKind paper;
    SheetKind sheet;
    double dpi;
    int width, height;
  };
  // Sizes are rounded to the nearest pixel: A4 at 72 dpi, 595.28 by 841.89, gives 595 by 842. A
  // form is pictured alone even with a Letter sheet: 252 points at 300 dpi are 1050 pixels.
  const Size sizes[] = {{pages[0], PaperKind::standard, SheetKind::letter, 100, 850, 1100},
                        {pages[0], PaperKind::standard, SheetKind::a4, 72, 595, 842},
                        {forms[1], PaperKind::blankForms, SheetKind::letter, 300, 2550, 1050}};
  for (const Size& s : sizes) {
    const fs::path png = dir_ / "page.png";
    drawPagePng(s.page, s.paper, s.dpi, png.string(), onSheet(s.sheet));
    const std::string bytes = readFile(png);
    ASSERT_GE(bytes.size(), 24u);
    ASSERT_EQ(bytes.substr(1, 3), "PNG");
    // A PNG has its width at byte 16 and its height at byte 20, high byte first, hence the 24
    // bytes asked for above. The casts keep bytes from 0x80 up from being sign-extended into the
    // others.
    auto bigEndian = [&](size_t at) {
      return (static_cast<std::uint8_t>(bytes[at]) << 24) |
             (static_cast<std::uint8_t>(bytes[at + 1]) << 16) |
             (static_cast<std::uint8_t>(bytes[at + 2]) << 8) |
             static_cast<std::uint8_t>(bytes[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), s.width) << s.dpi;
    EXPECT_EQ(bigEndian(20), s.height) << s.dpi;
  }
  // cairo's own rasterizer must join the frames as well.
  if (std::system("command -v pngtopnm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "pngtopnm (netpbm) is not installed";
  for (int dpi : {200, 300}) {
    const fs::path png = dir_ / "frames.png";
    drawPagePng(pages[0], PaperKind::standard, dpi, png.string());
    // pngtopnm writes the picture to its standard output, which run returns.
    expectJoinedFrames(readPnm(run("pngtopnm " + quoted(png))), dpi);
  }
}

TEST_F(PagePictures, TheHookDrawsOnEachPageInItsCells) {
  // A block over free cells of each form's last two lines.
  std::vector<std::pair<double, double>> grids;
  DrawingOptions options;
  options.afterCells = [&](PageCanvas& canvas, const CellGrid& grid, const Page& page) {
    EXPECT_EQ(page.lines.size(), 21u);
    grids.emplace_back(grid.left, grid.top);
    const ModuleRun block{0, 0, 1, 1};
    canvas.fillModules({grid.cellLeft(60), grid.lineTop(19), 10 * cellWidth, 2 * lineHeight},
                       std::span(&block, 1));
  };
  const fs::path pdf =
      writePdf("hooked.pdf", fixture("print_blank_forms_3.prn"), PaperKind::blankForms, options);
  // Each form centred in its third of the sheet, as three-up stock is perforated.
  EXPECT_EQ(grids, (std::vector<std::pair<double, double>>{{18, 6}, {18, 270}, {18, 534}}));
  const fs::path out = dir_ / "hooked";
  run("pdftoppm -gray -singlefile -r 72 " + quoted(pdf) + " " + quoted(out));
  const Picture picture = readPnm(readFile(out.string() + ".pgm"));
  for (double top : {6, 270, 534}) {
    for (int y = static_cast<int>(top + 19 * 12) + 1; y < static_cast<int>(top + 21 * 12) - 1;
         ++y) {
      // The code's left and right edges, in whole points from the page's edge.
      const int left = static_cast<int>(18 + 60 * 7.2), right = static_cast<int>(18 + 70 * 7.2);
      EXPECT_TRUE(picture.dark(left + 2, y)) << y;
      EXPECT_TRUE(picture.dark(right - 2, y)) << y;
      EXPECT_FALSE(picture.dark(left - 2, y)) << y;  // and nothing around it
      EXPECT_FALSE(picture.dark(right + 2, y)) << y;
    }
  }
}

}  // namespace
}  // namespace kestrano
