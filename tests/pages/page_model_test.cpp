/*
 * Feeds print jobs to a PageModel and compares the pages its callback receives with those
 * expected. The tests of content go through pagesOf, which makes a new model for each job, feeds
 * it whole or in blocks, and calls finish so that a last, unfilled page comes out too. What is
 * expected comes either from a fixture split into text lines or from strings in the cases. The
 * last test drives a model directly, to see at which byte a page leaves.
 */
#include "pages/page_model.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace kestrano {
namespace {

// Binary mode keeps each CR and LF as it is in the file, which the model's column and line rules
// depend on. A file that cannot be opened fails the test but does not stop it: the job is then
// empty.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(KESTRANO_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

// The job's pages, fed in blocks of the given size (0: all at once).
std::vector<Page> pagesOf(const std::string& job, PaperKind paper, size_t block = 0) {
  std::vector<Page> pages;
  // The callback copies each page into the list, which is declared before the model and so
  // outlives it.
  PageModel model(paper, [&](const Page& page) { pages.push_back(page); });
  // One more than the job's size takes it all in one pass. A block left at 0 would never move the
  // loop forward.
  if (block == 0) block = job.size() + 1;
  for (size_t at = 0; at < job.size(); at += block)
    model.feed(std::string_view(job).substr(at, block));
  model.finish();
  return pages;
}

// The fixture's text lines as a text editor shows them (CR LF or LF ends one).
std::vector<std::string> textLines(const std::string& job) {
  std::vector<std::string> lines;
  std::istringstream in(job);
  for (std::string line; std::getline(in, line);) {
    // getline takes off the LF only, so the CR before it goes here. An LF at the very end adds no
    // further line, which lets the line count come out as an exact multiple of the page length.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

struct FixtureCase {
  const char* file;
  PaperKind paper;
  int pages;
};

const FixtureCase fixtures[] = {
    {"print_standard_nocut_7.prn", PaperKind::standard, 3},
    {"print_standard_cut_2.prn", PaperKind::standard, 1},
    {"print_empty_disclosure_1.prn", PaperKind::standard, 1},
    {"print_blank_forms_3.prn", PaperKind::blankForms, 3},
    {"print_printed_forms_3.prn", PaperKind::printedForms, 3},
};

TEST(PageModel, PrintRunsComeOutAsTheirPagesLineForLine) {
  for (const FixtureCase& c : fixtures) {
    SCOPED_TRACE(c.file);
    const std::string job = fixture(c.file);
    const std::vector<Page> pages = pagesOf(job, c.paper);
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
    const std::vector<std::string> lines = textLines(job);
    const size_t perPage = static_cast<size_t>(linesPerPage(c.paper));
    ASSERT_EQ(lines.size(), pages.size() * perPage);
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_EQ(pages[p].number, static_cast<int>(p) + 1);
      ASSERT_EQ(pages[p].lines.size(), perPage);
      for (size_t line = 0; line < perPage; ++line) {
        EXPECT_EQ(pages[p].lines[line], lines[p * perPage + line])
            << "page " << p + 1 << " line " << line + 1;
      }
    }
  }
}

TEST(PageModel, CellsOfTheSevenCouponRun) {
  const std::vector<Page> pages =
      pagesOf(fixture("print_standard_nocut_7.prn"), PaperKind::standard);
  ASSERT_EQ(pages.size(), 3u);
  // The lender's name is centred over the first coupon, a rule of 196s under it.
  EXPECT_EQ(pages[0].lines[1].find("KESTRANO SAMPLE LENDING"), 27u);
  for (int column = 4; column < 79; ++column) EXPECT_EQ(pages[0].cell(6, column), 196) << column;
  EXPECT_EQ(pages[0].cell(6, 3), ' ');
  // A column far past the end of the line's text reads as a blank.
  EXPECT_EQ(pages[0].cell(6, 200), ' ');
  // Three coupons a page: the seventh is the last page's first.
  EXPECT_NE(pages[2].lines[10].find("7 OF 7"), std::string::npos);
  // The same line and column on both pages shows that the seventh coupon takes the first place.
  // The check before it rules out that both searches merely found nothing.
  EXPECT_EQ(pages[2].lines[10].find("7 OF 7"), pages[0].lines[10].find("1 OF 7"));
}

struct ControlCase {
  const char* what;
  std::string job;
  std::vector<std::vector<std::string>> pages;  // each page's first lines; the rest are empty
};

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// These run on forms of 21 lines, so 42 line feeds fill two pages exactly and the 43rd opens a
// third. In "ABC\r D  E" the first blank leaves A, D replaces B, the next blank leaves C, and the
// last blank and E extend the line to "ADC E".
TEST(PageModel, CarriageReturnLineFeedAndFormFeed) {
  const ControlCase cases[] = {
      {"CR LF ends a line", "AB\r\nCD", {{"AB", "CD"}}},
      {"LF alone keeps the column", "AB\nCD", {{"AB", "  CD"}}},
      {"CR alone goes back over the line", "ABC\rX", {{"XBC"}}},
      {"a blank struck over leaves the cell", "ABC\r _", {{"A_C"}}},
      {"a run struck over and on past the line's end", "ABC\r D  E", {{"ADC E"}}},
      {"FF starts the next page at column 1", "AB\fC", {{"AB"}, {"C"}}},
      {"FF on paper nothing reached is no page", "\fA\f\fB\f", {{"A"}, {"B"}}},
      {"a page filled by line feeds, then FF",
       repeated("x\r\n", 21) + "\fA",
       {std::vector<std::string>(21, "x"), {"A"}}},
      {"a job ending on the boundary adds no page", repeated("\r\n", 42), {{}, {}}},
      {"line feeds past the boundary make a page", repeated("\r\n", 43), {{}, {}, {}}},
      {"nothing printed is no page", "\r\r", {}},
      {"control and high bytes are cells",
       "\x01\x09\x1b\x7f\xc4\xff",
       {{"\x01\x09\x1b\x7f\xc4\xff"}}},
      {"cells past column 80 are kept", std::string(100, 'x'), {{std::string(100, 'x')}}},
      {"a runaway line stops at the widest carriage",
       std::string(500, 'x') + "\rY",
       {{"Y" + std::string(PageModel::maxColumns - 1, 'x')}}},
  };
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Page> pages = pagesOf(c.job, PaperKind::blankForms);
    ASSERT_EQ(pages.size(), c.pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
      std::vector<std::string> expected = c.pages[p];
      // A page holds all its lines, printed or not, so the lines a case leaves out are expected as
      // empty strings.
      expected.resize(21);
      EXPECT_EQ(pages[p].lines, expected) << "page " << p + 1;
    }
  }
}

TEST(PageModel, BlocksOfAnySizeGiveTheSamePages) {
  for (const FixtureCase& c : fixtures) {
    SCOPED_TRACE(c.file);
    const std::string job = fixture(c.file);
    const std::vector<Page> whole = pagesOf(job, c.paper);
    // Blocks of one byte part every CR from its LF, so the model has to carry its place on the
    // paper from one feed to the next.
    for (size_t block : {1u, 2u, 7u, 66u, 4093u}) {
      const std::vector<Page> pieces = pagesOf(job, c.paper, block);
      ASSERT_EQ(pieces.size(), whole.size()) << block;
      for (size_t p = 0; p < whole.size(); ++p) EXPECT_EQ(pieces[p].lines, whole[p].lines) << block;
    }
  }
}

TEST(PageModel, EachPageLeavesAsSoonAsItIsFull) {
  const std::string job = fixture("print_standard_nocut_7.prn");
  size_t firstPageEnd = 0;
  // Each turn moves just past the next LF, ending after the 66th, where the first page is full.
  // The fixture must have that many: a failed find would wrap the offset back to 0.
  for (int line = 0; line < 66; ++line) firstPageEnd = job.find('\n', firstPageEnd) + 1;
  int seen = 0;
  // The callback both counts the pages and checks that their numbers run on from 1 without a gap.
  PageModel model(PaperKind::standard, [&](const Page& page) { EXPECT_EQ(page.number, ++seen); });
  // All of the first page but its last LF gives no page yet; that single byte, fed next, releases
  // it.
  model.feed(std::string_view(job).substr(0, firstPageEnd - 1));
  EXPECT_EQ(seen, 0);
  model.feed(std::string_view(job).substr(firstPageEnd - 1, 1));
  EXPECT_EQ(seen, 1);
  model.feed(std::string_view(job).substr(firstPageEnd));
  // A long job, counted while it is still being fed.
  for (int run = 1; run < 100; ++run) {
    model.feed(job);
    // Each run ends on a page boundary, so its three pages are out before finish is called. The
    // first run was fed above, so 99 more make 300, and finish must add none.
    EXPECT_EQ(seen, 3 * (run + 1));
  }
  model.finish();
  EXPECT_EQ(seen, 300);
  EXPECT_EQ(model.pagesOut(), 300);
}

}  // namespace
}  // namespace kestrano
