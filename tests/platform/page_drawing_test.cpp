/*
 * Draws pages as PDF and PNG and reads the result back with separate tools. Print jobs run through
 * PageModel, the pages go to PdfWriter or drawPagePng, and poppler's commands report what landed
 * where. The word tests turn points on a sheet back into a job page, line and column, and the
 * picture tests look for dark pixels along rules and blocks. The last tests cover failures: a sink
 * that throws, a writer never finished, fonts that cannot be used and requests that cannot be met.
 */
#include "platform/page_drawing.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp437.hpp"

namespace kestrano {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the job's carriage returns and form feeds as stored. A missing file fails the
// test without stopping it, and the job is then empty.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(KESTRANO_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

// A file that cannot be opened comes back as an empty string; the callers notice by the size or
// the magic they check.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// What a command printed on its standard output.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  // Appended by count, not as a C string, because pngtopnm's pixels may hold zero bytes.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // Closed only after the output is read to its end, so the command is never cut off while
  // writing. Any exit status but 0 fails the test.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

// Quotes a path for the shell. The path must hold no single quote of its own, which would end the
// quoting early.
std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

DrawingOptions onSheet(SheetKind sheet, std::string fontPath = {}) {
  DrawingOptions options;
  options.sheet = sheet;
  options.fontPath = std::move(fontPath);
  return options;
}

class PageDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test processes that run at the same time out of each other's files.
    dir_ = fs::path(::testing::TempDir()) /
           ("kestrano-pages-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The model hands over pages through the callback, and they are copied here. The list is
  // complete only once finish has returned: a job such as "A", with no form feed, still gives its
  // page.
  std::vector<Page> pagesOf(const std::string& job, PaperKind paper) {
    std::vector<Page> pages;
    PageModel model(paper, [&](const Page& page) { pages.push_back(page); });
    model.feed(job);
    model.finish();
    return pages;
  }

  // The job through the page model straight into a PDF file.
  fs::path writePdf(const std::string& name, const std::string& job, PaperKind paper,
                    DrawingOptions options = {}, const std::string& title = {}) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    // The order of declaration matters: the writer's sink refers to the file and the model's
    // callback to the writer, so each is destroyed before what it uses.
    PdfWriter writer(
        paper,
        [&](std::span<const std::uint8_t> bytes) {
          out.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
        },
        std::move(options), title);
    PageModel model(paper, [&](const Page& page) { writer.addPage(page); });
    model.feed(job);
    // The model finishes first, while the writer can still take a page from it. The writer's
    // finish then completes the PDF, and the file is closed on return, before a caller reads it.
    model.finish();
    writer.finish();
    return path;
  }

  fs::path dir_;
};

// -- What poppler reads back -------------------------------------------------

std::string pdfInfo(const fs::path& pdf, const std::string& field) {
  const std::string info = run("pdfinfo " + quoted(pdf));
  std::smatch match;
  // The field must begin a line of pdfinfo's output, so its name inside another line does not
  // match; group 2 is the rest of that line. The name goes into the expression as it is, so it
  // must hold no special characters.
  if (!std::regex_search(info, match, std::regex("(^|\n)" + field + ":\\s*([^\n]*)"))) return {};
  return match[2];
}

// The default comparison goes by page, line, column and then text, in the order declared. Sorting
// and set_difference both rely on it.
struct PlacedWord {
  int page, line, column;  // the job's page; lines and columns from 0
  std::string text;
  auto operator<=>(const PlacedWord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedWord& w) {
  return out << "page " << w.page + 1 << " line " << w.line + 1 << " column " << w.column + 1
             << " '" << w.text << "'";
}

std::string unescaped(std::string text) {
  // The ampersand comes last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;" first
  // would turn it into "<".
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                          {"&quot;", "\""}, {"&apos;", "'"},
                                                          {"&#39;", "'"},   {"&amp;", "&"}};
  for (auto [entity, ch] : entities) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::strlen(entity), ch);
  }
  return text;
}

// Every word pdftotext finds, turned back into a job page, line and column
// through where the pages should lie on the sheets.
std::vector<PlacedWord> wordsInPdf(const fs::path& pdf, double left,
                                   const std::vector<double>& tops, int lines) {
  const std::string html = run("pdftotext -bbox " + quoted(pdf) + " -");
  std::vector<PlacedWord> words;
  const std::regex pageTag("<page ");
  const std::regex wordTag(
      "<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"-?[0-9.]+\" "
      "yMax=\"(-?[0-9.]+)\">([^<]*)</word>");
  int sheet = -1;
  const auto pagesPerSheet = static_cast<int>(tops.size());
  // Page and word tags are matched by one expression so that they come in document order; the
  // sheet of a word is then the number of page tags seen before it, less one.
  const std::regex anyTag("<page |<word [^\n]*</word>");
  for (std::sregex_iterator it(html.begin(), html.end(), anyTag), end; it != end; ++it) {
    const std::string tag = it->str();
    std::smatch m;
    if (std::regex_search(tag, pageTag)) {
      ++sheet;
      continue;
    }
    if (!std::regex_match(tag, m, wordTag)) continue;
    const double x = std::stod(m[1]), middle = (std::stod(m[2]) + std::stod(m[3])) / 2;
    // The word's left edge gives its column: with left at 18, an x of 46.8 is 28.8 points in, and
    // 28.8 / 7.2 is column 4. Page and line stay -1 if no slot takes the word, which is then
    // reported as not on the page.
    PlacedWord word{-1, -1, static_cast<int>(std::lround((x - left) / 7.2)), unescaped(m[4])};
    for (int slot = 0; slot < pagesPerSheet; ++slot) {
      const double line = std::floor((middle - tops[static_cast<size_t>(slot)]) / 12);
      if (line >= 0 && line < lines)
        word = {sheet * pagesPerSheet + slot, static_cast<int>(line), word.column, word.text};
    }
    words.push_back(word);
  }
  std::sort(words.begin(), words.end());
  return words;
}

// Encodes up to three bytes, enough for code page 437, whose glyphs all lie below U+10000. U+2500,
// the horizontal rule, becomes E2 94 80.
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
      // The header has no increment: a blank advances the column by one, and a word advances it to
      // the blank or line end after it.
      for (size_t column = 0; column < cells.size();) {
        if (isBlankCell(static_cast<std::uint8_t>(cells[column]))) {
          ++column;
          continue;
        }
        // The column is taken from the cell, before the text grows: one cell can become up to
        // three bytes of UTF-8.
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

// Both lists must be sorted, as set_difference needs. It counts duplicates, so a word printed
// twice but found once is reported as missing. At most 50 words of each kind are listed; the size
// check above them still shows the full counts.
void expectSameWords(const std::vector<PlacedWord>& expected,
                     const std::vector<PlacedWord>& found) {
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
  // Carriage return, line feed and form feed are left out because they move the head or the page
  // instead of printing. A glyph and its blank take two cells, so a line of 20 reaches column 40,
  // well inside the page.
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

// One job and where its pages should lie. The number of tops is also the number of job pages to a
// sheet, by which wordsInPdf works out page numbers.
struct LayoutCase {
  const char* what;
  std::string job;
  PaperKind paper;
  SheetKind sheet;
  int sheets;
  const char* size;  // as pdfinfo gives it
  double left;       // where the grid should lie, in points
  std::vector<double> tops;
};

TEST_F(PageDrawing, EveryWordLandsOnItsLineAndColumn) {
  const std::string forms = fixture("print_blank_forms_3.prn");
  // A third of the job is one form, which holds because its three forms are equally long. The
  // fourth form must then start a second sheet.
  const std::string oneMoreForm = forms.substr(0, forms.size() / 3);
  // The offsets centre a grid of 80 columns by 7.2 points, 576 wide. Letter leaves (612 - 576) / 2
  // = 18 and A4 (595.28 - 576) / 2 = 9.64. A standard page is 66 lines of 12, 792 high, so A4
  // leaves (841.89 - 792) / 2 = 24.945 above it. Three forms of 252 leave 18 above the first on
  // Letter. On A4 each form is centred in a third of 280.63: (280.63 - 252) / 2 = 14.315, and the
  // next tops are 280.63 further down each.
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
       9.64,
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
       {18, 270, 522}},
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
       9.64,
       {14.315, 294.945, 575.575}},
  };
  int n = 0;
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path pdf =
        writePdf("layout" + std::to_string(++n) + ".pdf", c.job, c.paper, onSheet(c.sheet));
    EXPECT_EQ(pdfInfo(pdf, "Pages"), std::to_string(c.sheets));
    EXPECT_EQ(pdfInfo(pdf, "Page size"), c.size);
    // The expected words come from the same page model that feeds the writer, so a difference
    // points at the drawing and not at how the job was split into pages.
    const std::vector<Page> pages = pagesOf(c.job, c.paper);
    expectSameWords(wordsOnPages(pages), wordsInPdf(pdf, c.left, c.tops, pageLines(c.paper)));
  }
}

TEST_F(PageDrawing, TheTitleGoesIntoTheDocument) {
  // The ü shows that a title outside ASCII comes back unchanged.
  const fs::path pdf = writePdf("titled.pdf", fixture("print_standard_cut_2.prn"),
                                PaperKind::standard, {}, "Coupons for Müller, A-1001");
  EXPECT_EQ(pdfInfo(pdf, "Title"), "Coupons for Müller, A-1001");
  const fs::path untitled =
      writePdf("untitled.pdf", fixture("print_standard_cut_2.prn"), PaperKind::standard);
  EXPECT_EQ(pdfInfo(untitled, "Title"), "");
}

// -- Pictures ----------------------------------------------------------------

struct Picture {
  // Pixels lie row by row from the top, 0 for black and 255 for white. The position given to dark
  // must lie inside the picture, as it is not checked.
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;
  bool dark(int x, int y) const {
    return grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] < 128;
  }
};

// A binary PGM or PPM (its first channel).
Picture readPnm(const std::string& data) {
  std::istringstream header(data);
  std::string magic;
  int maxValue = 0;
  Picture picture;
  header >> magic >> picture.width >> picture.height >> maxValue;
  EXPECT_TRUE((magic == "P5" || magic == "P6") && maxValue == 255) << magic;
  const size_t channels = magic == "P6" ? 3 : 1;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more would lose
  // pixels whose value happens to be that of a blank or a line end.
  const size_t start = static_cast<size_t>(header.tellg()) + 1;
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  EXPECT_EQ(data.size() - start, count * channels);
  // If the data is short, the expectation above has failed, and the smaller count keeps the loop
  // inside the data.
  picture.grey.resize(std::min(count, (data.size() - start) / channels));
  for (size_t i = 0; i < picture.grey.size(); ++i) {
    picture.grey[i] = static_cast<std::uint8_t>(data[start + i * channels]);
  }
  return picture;
}

// A rule drawn along a line from one cell to another has a row of pixels
// that are all dark from the first cell's middle to the last one's (a
// corner's stroke starts at its middle), and a rule down a column likewise
// a column of them.
void expectUnbrokenRule(const Picture& p, double dpi, double left, double top, int line,
                        int fromColumn, int toColumn) {
  const double s = dpi / 72;
  const int x0 = static_cast<int>((left + (fromColumn + 0.5) * 7.2) * s);
  const int x1 = static_cast<int>((left + (toColumn + 0.5) * 7.2) * s);
  const int y0 = static_cast<int>((top + line * 12) * s),
            y1 = static_cast<int>((top + (line + 1) * 12) * s);
  int best = 0;
  // Each row of the line is followed from the first pixel until a light one. Where the stroke lies
  // in the line does not matter, but one row must be dark over the whole span, both ends included;
  // a single light pixel between two cells breaks it.
  for (int y = y0; y < y1; ++y) {
    int run = 0;
    for (int x = x0; x <= x1 && p.dark(x, y); ++x) ++run;
    best = std::max(best, run);
  }
  EXPECT_EQ(best, x1 - x0 + 1) << "across line " << line + 1 << " at " << dpi << " dpi";
}

void expectUnbrokenColumn(const Picture& p, double dpi, double left, double top, int column,
                          int fromLine, int toLine) {
  // The same search with the axes exchanged: every pixel column of the cell is followed downwards,
  // from the middle of the first line to the middle of the last.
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

TEST_F(PageDrawing, RulesAndFramesJoinWithoutAGapInPopplersPictures) {
  const fs::path coupons =
      writePdf("coupons.pdf", fixture("print_standard_nocut_7.prn"), PaperKind::standard);
  const fs::path frames = writePdf("frames.pdf", frameJob, PaperKind::standard);
  // At 300 dpi a line is a whole 50 pixels, but at 200 it is 33.3, so the lines' edges fall inside
  // pixels, where a gap could show.
  for (int dpi : {200, 300}) {
    SCOPED_TRACE(dpi);
    auto picture = [&](const fs::path& pdf) {
      // With -singlefile pdftoppm adds only the extension to this name, no page number.
      const fs::path out = dir_ / (pdf.stem().string() + std::to_string(dpi));
      run("pdftoppm -gray -singlefile -f 1 -l 1 -r " + std::to_string(dpi) + " " + quoted(pdf) +
          " " + quoted(out));
      return readPnm(readFile(out.string() + ".pgm"));
    };
    const Picture page = picture(coupons);
    // An assertion and not an expectation, because the searches below index the pixels by this
    // width without a check.
    ASSERT_EQ(page.width, static_cast<int>(std::lround(8.5 * dpi)));
    // The rule under the lender's address, columns 5 to 79.
    expectUnbrokenRule(page, dpi, 18, 0, 6, 4, 78);
    expectJoinedFrames(picture(frames), dpi);
  }
}

TEST_F(PageDrawing, APictureOfAPageAtItsResolution) {
  const std::vector<Page> pages = pagesOf(frameJob, PaperKind::standard);
  const std::vector<Page> forms =
      pagesOf(fixture("print_blank_forms_3.prn"), PaperKind::blankForms);
  struct Size {
    const Page& page;
    PaperKind paper;
    SheetKind sheet;
    double dpi;
    int width, height;
  };
  // Sizes are points times dpi / 72, rounded: A4 at 72 dpi is 595.28 by 841.89, so 595 by 842. The
  // form's picture is one form and not the Letter sheet of three: 252 points at 300 dpi are 1050
  // pixels.
  const Size sizes[] = {{pages[0], PaperKind::standard, SheetKind::letter, 100, 850, 1100},
                        {pages[0], PaperKind::standard, SheetKind::a4, 72, 595, 842},
                        {forms[1], PaperKind::blankForms, SheetKind::letter, 300, 2550, 1050}};
  for (const Size& s : sizes) {
    const fs::path png = dir_ / "page.png";
    drawPagePng(s.page, s.paper, s.dpi, png.string(), onSheet(s.sheet));
    const std::string bytes = readFile(png);
    ASSERT_GE(bytes.size(), 24u);
    ASSERT_EQ(bytes.substr(1, 3), "PNG");
    // A PNG starts with 8 bytes of signature and the 8-byte head of its first chunk, so the width
    // is at 16 and the height at 20. Going through uint8_t keeps bytes above 127 from turning
    // negative.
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
    // No options are passed, so the default sheet must place the grid where expectJoinedFrames
    // looks for it.
    drawPagePng(pages[0], PaperKind::standard, dpi, png.string());
    expectJoinedFrames(readPnm(run("pngtopnm " + quoted(png))), dpi);
  }
}

// The colour is whatever the context holds when the hook is called; the test needs it to be dark.
void drawBlock(cairo_t* cr, double x, double y, double width, double height) {
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
}

TEST_F(PageDrawing, TheHookDrawsOnEachPageInItsCells) {
  // A block over free cells of each form's last two lines.
  std::vector<std::pair<double, double>> grids;
  DrawingOptions options;
  options.afterPage = [&](cairo_t* cr, const CellGrid& grid, const Page& page) {
    EXPECT_EQ(page.lines.size(), 21u);
    grids.emplace_back(grid.left, grid.top);
    drawBlock(cr, grid.cellLeft(60), grid.lineTop(19), 10 * cellWidth, 2 * lineHeight);
  };
  const fs::path pdf =
      writePdf("hooked.pdf", fixture("print_blank_forms_3.prn"), PaperKind::blankForms, options);
  // One call for each form, in order, with the form's own origin on the shared sheet.
  EXPECT_EQ(grids, (std::vector<std::pair<double, double>>{{18, 18}, {18, 270}, {18, 522}}));
  const fs::path out = dir_ / "hooked";
  // At 72 dpi a pixel is a point, so the grid's points serve as pixel positions below.
  run("pdftoppm -gray -singlefile -r 72 " + quoted(pdf) + " " + quoted(out));
  const Picture picture = readPnm(readFile(out.string() + ".pgm"));
  for (double top : {18, 270, 522}) {
    // The rows stop a pixel short of the block's edges and the columns are tested two pixels to
    // either side, so a partly covered edge pixel does not decide. For the first form these are
    // rows 247 to 268.
    for (int y = static_cast<int>(top + 19 * 12) + 1; y < static_cast<int>(top + 21 * 12) - 1;
         ++y) {
      EXPECT_TRUE(picture.dark(18 + 60 * 7.2 + 2, y)) << y;
      EXPECT_TRUE(picture.dark(18 + 70 * 7.2 - 2, y)) << y;
      EXPECT_FALSE(picture.dark(18 + 60 * 7.2 - 2, y)) << y;  // and nothing around it
      EXPECT_FALSE(picture.dark(18 + 70 * 7.2 + 2, y)) << y;
    }
  }
}

// A type of its own proves that the sink's exception itself reaches the caller, not a DrawingError
// put in its place.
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
      // Only accepted blocks are counted, so after a run with enough room the count is the size of
      // the whole PDF.
      if (taken + bytes.size() > room) throw SinkFull("no room after " + std::to_string(taken));
      taken += bytes.size();
    });
    for (const Page& page : pages) writer.addPage(page);
    writer.finish();
  };
  writeAll(1 << 20);
  const size_t whole = taken;
  EXPECT_GT(whole, 1000u);
  // One byte too little lets all but the last block through, so a failure at the very end must
  // surface too; a room of 100 fails early. This relies on each run giving a PDF of the same size.
  EXPECT_THROW(writeAll(whole - 1), SinkFull);
  EXPECT_THROW(writeAll(100), SinkFull);
}

TEST_F(PageDrawing, AWriterLeftUnfinishedWritesNoMore) {
  // Declared outside the block because the sink still refers to it while the writer is destroyed.
  std::string pdf;
  {
    PdfWriter writer(PaperKind::standard, [&](std::span<const std::uint8_t> bytes) {
      pdf.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
    writer.addPage(pagesOf(fixture("print_standard_cut_2.prn"), PaperKind::standard)[0]);
  }
  // A complete PDF ends with this marker, so its absence shows that destroying the writer did not
  // finish the document.
  EXPECT_EQ(pdf.find("%%EOF"), std::string::npos);
}

TEST_F(PageDrawing, AMissingFontIsNamed) {
  const fs::path missing = dir_ / "NoSuchFont.ttf";
  const fs::path notAFont = fs::path(KESTRANO_FIXTURES) / "print_standard_cut_2.prn";
  auto sink = [](std::span<const std::uint8_t>) {};
  // A path that does not exist and a file that is no font must both fail, already in the
  // constructor, with the path in the message.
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
  // No options here, so the font comes from the environment, for the PDF and the picture alike.
  EXPECT_THROW(PdfWriter(PaperKind::standard, sink), DrawingError);
  const Page page = pagesOf("A", PaperKind::standard)[0];
  EXPECT_THROW(drawPagePng(page, PaperKind::standard, 72, (dir_ / "a.png").string()), DrawingError);
  // The variable belongs to the whole process; left set, it would make later tests in it fail.
  unsetenv("KESTRANO_FONT");
  EXPECT_NO_THROW(PdfWriter(PaperKind::standard, sink).finish());
}

TEST_F(PageDrawing, APictureThatCannotBeWrittenIsAnError) {
  const Page page = pagesOf("A", PaperKind::standard)[0];
  EXPECT_THROW(
      drawPagePng(page, PaperKind::standard, 72, (dir_ / "no" / "such" / "dir.png").string()),
      DrawingError);
  // A standard page is 792 points high and a single form's sheet 252, so the pair is refused as a
  // wrong argument, not as a drawing failure.
  EXPECT_THROW(PdfWriter(
                   PaperKind::standard, [](std::span<const std::uint8_t>) {},
                   onSheet(SheetKind::singleForm)),
               std::invalid_argument);
}

}  // namespace
}  // namespace kestrano
