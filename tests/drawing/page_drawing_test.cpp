/*
 * Runs print jobs through the PDF writer and checks the result from outside, with Poppler's tools.
 * The layout test builds two word lists, one from the job's own pages and one from the text read
 * back out of the PDF. It maps both to job page, line and column, sorts them and compares them as
 * sets, so the expected positions are worked out apart from the drawing code. The other tests
 * cover the document's title and the ways drawing ends early: a sink that throws, a writer dropped
 * before finish, a font that cannot be loaded and an output that cannot be written.
 */
#include "drawing/page_drawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/cp437.hpp"
#include "support/drawing_test.hpp"
#include "support/poppler_tools.hpp"

namespace kestrano {
namespace {

using namespace test;

class PageDrawing : public DrawingTest {};

// Members compare in the order declared: page, line, column, text. Both word lists are sorted by
// that order and std::set_difference relies on it, so reordering the members changes the order of
// the reported failures too.
struct PlacedWord {
  int page, line, column;  // the job's page; lines and columns from 0
  std::string text;
  auto operator<=>(const PlacedWord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedWord& w) {
  return out << "page " << w.page + 1 << " line " << w.line + 1 << " column " << w.column + 1
             << " '" << w.text << "'";
}

// Every word pdftotext finds, turned back into a job page, line and column
// through where the pages should lie on the sheets.
std::vector<PlacedWord> wordsInPdf(const fs::path& pdf, double left,
                                   const std::vector<double>& tops, int lines) {
  std::vector<PlacedWord> words;
  const auto pagesPerSheet = static_cast<int>(tops.size());
  for (const test::PdfWord& found : test::pdfWords(pdf)) {
    const double middle = (found.yMin + found.yMax) / 2;
    // Rounding absorbs small offsets in the text's position: with left 18, a word at x 46.8 is
    // (46.8 - 18) / 7.2 = column 4. Page and line stay -1 when no slot holds the word, so a word
    // outside the grid matches nothing expected and is reported.
    PlacedWord word{-1, -1, static_cast<int>(std::lround((found.xMin - left) / 7.2)), found.text};
    for (int slot = 0; slot < pagesPerSheet; ++slot) {
      // For a slot starting at 6, a word whose middle is at 36 gives 30 / 12 = 2.5, so line index
      // 2. In the cases below the slots do not overlap, so at most one accepts a word.
      const double line = std::floor((middle - tops[static_cast<size_t>(slot)]) / 12);
      if (line >= 0 && line < lines) {
        // Sheets and slots both count from 0: slot 2 of the second sheet, three pages to a sheet,
        // is job page 5.
        word.page = found.sheet * pagesPerSheet + slot;
        word.line = static_cast<int>(line);
      }
    }
    words.push_back(word);
  }
  std::sort(words.begin(), words.end());
  return words;
}

// Handles code points up to U+FFFF, which is enough for the CP437 glyphs: U+00E9 becomes C3 A9 and
// U+2500 becomes E2 94 80.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The words of the pages as printed: runs of cells between blanks, in their glyphs.
std::vector<PlacedWord> wordsOnPages(const std::vector<Page>& pages) {
  std::vector<PlacedWord> words;
  for (const Page& page : pages) {
    for (size_t line = 0; line < page.lines.size(); ++line) {
      const std::string& cells = page.lines[line];
      // The header has no increment because both paths advance the column: one cell past a blank,
      // or to the end of a word.
      for (size_t column = 0; column < cells.size();) {
        if (isBlankCell(static_cast<std::uint8_t>(cells[column]))) {
          ++column;
          continue;
        }
        // Page numbers start at 1, while PlacedWord counts pages from 0.
        PlacedWord word{page.number - 1, static_cast<int>(line), static_cast<int>(column), {}};
        for (; column < cells.size() && !isBlankCell(static_cast<std::uint8_t>(cells[column]));
             ++column) {
          word.text += utf8(cp437Glyph(static_cast<std::uint8_t>(cells[column])));
        }
        words.push_back(word);
      }
    }
  }
  std::sort(words.begin(), words.end());
  return words;
}

void expectSameWords(const std::vector<PlacedWord>& expected,
                     const std::vector<PlacedWord>& found) {
  // The size check also reports a surplus copy. A word drawn in the wrong cell appears twice
  // below: missing from its place and extra where it landed.
  EXPECT_EQ(found.size(), expected.size());
  std::vector<PlacedWord> missing, extra;
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                      std::back_inserter(missing));
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  for (size_t i = 0; i < std::min<size_t>(missing.size(), 50); ++i)
    ADD_FAILURE() << "not in the PDF: " << missing[i];
  for (size_t i = 0; i < std::min<size_t>(extra.size(), 50); ++i)
    ADD_FAILURE() << "not on the page: " << extra[i];
}

// Every byte that prints something, each a word of its own, 20 to a line.
std::string everyGlyphJob() {
  std::string job;
  int onLine = 0;
  // The blank after each glyph keeps neighbours from merging into one word, so every glyph's
  // column is checked separately.
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == '\r' || byte == '\n' || byte == '\f' ||
        isBlankCell(static_cast<std::uint8_t>(byte)))
      continue;
    job += static_cast<char>(byte);
    job += ' ';
    if (++onLine == 20) {
      job += "\r\n";
      onLine = 0;
    }
  }
  return job;
}

struct LayoutCase {
  const char* what;
  std::string job;
  PaperKind paper;
  SheetKind sheet;
  int sheets;
  const char* size;  // as pdfinfo gives it
  double left;       // where the grid should lie, in points
  // One entry for each page slot on a sheet; the number of entries is taken as the pages per
  // sheet.
  std::vector<double> tops;
};

TEST_F(PageDrawing, EveryWordLandsOnItsLineAndColumn) {
  const std::string forms = fixture("print_blank_forms_3.prn");
  // A fourth form spills onto a second sheet, which checks that page counting carries over.
  const std::string oneMoreForm = forms.substr(0, forms.size() / 3);
  // The A4 tops come from centring: (841.89 - 792) / 2 = 24.945 for a full page, and (841.89 / 3 -
  // 252) / 2 = 14.315 for a form in its third, with later forms 280.63 further down.
  const LayoutCase cases[] = {
      {"standard on Letter",
       fixture("print_standard_nocut_7.prn"),
       PaperKind::standard,
       SheetKind::letter,
       3,
       "612 x 792 pts (letter)",
       18,
       {0}},
      {"standard on A4, centred",
       fixture("print_standard_cut_2.prn"),
       PaperKind::standard,
       SheetKind::a4,
       1,
       "595.28 x 841.89 pts (A4)",
       13.24,
       {24.945}},
      {"every glyph",
       everyGlyphJob(),
       PaperKind::standard,
       SheetKind::letter,
       1,
       "612 x 792 pts (letter)",
       18,
       {0}},
      {"forms three to a Letter sheet",
       forms + oneMoreForm,
       PaperKind::blankForms,
       SheetKind::letter,
       2,
       "612 x 792 pts (letter)",
       18,
       {6, 270, 534}},
      {"forms each on its own page",
       fixture("print_printed_forms_3.prn"),
       PaperKind::printedForms,
       SheetKind::singleForm,
       3,
       "612 x 252 pts",
       18,
       {0}},
      {"forms three to an A4 sheet, one a third",
       forms,
       PaperKind::blankForms,
       SheetKind::a4,
       1,
       "595.28 x 841.89 pts (A4)",
       13.24,
       {14.315, 294.945, 575.575}},
  };
  int n = 0;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path pdf =
        writePdf("layout" + std::to_string(++n) + ".pdf", c.job, c.paper, onSheet(c.sheet));
    EXPECT_EQ(pdfInfo(pdf, "Pages"), std::to_string(c.sheets));
    EXPECT_EQ(pdfInfo(pdf, "Page size"), c.size);
    const std::vector<Page> pages = pagesOf(c.job, c.paper);
    expectSameWords(wordsOnPages(pages), wordsInPdf(pdf, c.left, c.tops, linesPerPage(c.paper)));
  }
}

TEST_F(PageDrawing, TheTitleGoesIntoTheDocument) {
  const fs::path pdf = writePdf("titled.pdf", fixture("print_standard_cut_2.prn"),
                                PaperKind::standard, {}, "Coupons for Müller, A-1001");
  EXPECT_EQ(pdfInfo(pdf, "Title"), "Coupons for Müller, A-1001");
  const fs::path untitled =
      writePdf("untitled.pdf", fixture("print_standard_cut_2.prn"), PaperKind::standard);
  EXPECT_EQ(pdfInfo(untitled, "Title"), "");
}

// A type of its own shows that the sink's own exception reaches the caller, not a replacement.
struct SinkFull : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST_F(PageDrawing, TheSinksFailureComesOutOfTheWriter) {
  const std::vector<Page> pages =
      pagesOf(fixture("print_standard_nocut_7.prn"), PaperKind::standard);
  size_t taken = 0;
  auto writeAll = [&](size_t room) {
    taken = 0;
    PdfWriter writer(PaperKind::standard, [&](std::span<const std::uint8_t> bytes) {
      // Thrown before counting, so taken holds only accepted bytes.
      if (taken + bytes.size() > room) throw SinkFull("no room after " + std::to_string(taken));
      taken += bytes.size();
    });
    for (const Page& page : pages) writer.addPage(page);
    writer.finish();
  };
  writeAll(1 << 20);
  // Saved now because the next run resets taken. One byte less room fails at the very end of the
  // output, 100 bytes near its start.
  const size_t whole = taken;
  EXPECT_GT(whole, 1000u);
  EXPECT_THROW(writeAll(whole - 1), SinkFull);
  EXPECT_THROW(writeAll(100), SinkFull);
}

TEST_F(PageDrawing, AWriterLeftUnfinishedWritesNoMore) {
  // Declared outside the block so that it outlives the writer and also catches anything written
  // during destruction. A finished PDF ends with %%EOF.
  std::string pdf;
  {
    PdfWriter writer(PaperKind::standard, [&](std::span<const std::uint8_t> bytes) {
      pdf.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
    writer.addPage(pagesOf(fixture("print_standard_cut_2.prn"), PaperKind::standard)[0]);
  }
  EXPECT_EQ(pdf.find("%%EOF"), std::string::npos);
}

TEST_F(PageDrawing, AMissingFontIsNamed) {
  const fs::path missing = dir_ / "NoSuchFont.ttf";
  // A file that exists but holds print data, so loading fails differently from a missing path.
  const fs::path notAFont = fs::path(KESTRANO_FIXTURES) / "print_standard_cut_2.prn";
  auto sink = [](std::span<const std::uint8_t>) {};
  for (const fs::path& font : {missing, notAFont}) {
    try {
      PdfWriter writer(PaperKind::standard, sink, onSheet(SheetKind::letter, font.string()));
      ADD_FAILURE() << "drew with " << font;
    } catch (const DrawingError& e) {
      EXPECT_NE(std::string(e.what()).find(font.string()), std::string::npos) << e.what();
    }
  }
  // The environment chooses the font when the caller does not.
  ASSERT_EQ(setenv("KESTRANO_FONT", missing.c_str(), 1), 0);
  EXPECT_THROW(PdfWriter(PaperKind::standard, sink), DrawingError);
  const Page page = pagesOf("A", PaperKind::standard)[0];
  EXPECT_THROW(drawPagePng(page, PaperKind::standard, 72, (dir_ / "a.png").string()), DrawingError);
  // The variable belongs to the whole process, so leaving it set would break later tests that draw
  // with the default font. The last check shows that the default works again.
  unsetenv("KESTRANO_FONT");
  EXPECT_NO_THROW(PdfWriter(PaperKind::standard, sink).finish());
}

TEST_F(PageDrawing, APictureThatCannotBeWrittenIsAnError) {
  const Page page = pagesOf("A", PaperKind::standard)[0];
  EXPECT_THROW(
      drawPagePng(page, PaperKind::standard, 72, (dir_ / "no" / "such" / "dir.png").string()),
      DrawingError);
  // A sheet that does not suit the paper is a caller's mistake, reported as std::invalid_argument
  // and not as a DrawingError.
  EXPECT_THROW(PdfWriter(
                   PaperKind::standard, [](std::span<const std::uint8_t>) {},
                   onSheet(SheetKind::singleForm)),
               std::invalid_argument);
}

}  // namespace
}  // namespace kestrano
