#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/paper_kind.hpp"

namespace kestrano {

// One sheet's worth of printer output: its lines top to bottom, each a row
// of cells from column 1 on. A cell is the code page 437 byte printed there;
// a line holds cells only as far as something was printed on it.
struct Page {
  int number = 0;                  // 1 for the job's first page
  std::vector<std::string> lines;  // linesPerPage(paper) of them

  std::uint8_t cell(int line, int column) const;  // a blank past a line's end
};

// The blanks of code page 437: they print nothing.
constexpr bool isBlankCell(std::uint8_t byte) {
  return byte == ' ' || byte == 0 || byte == 255;
}

// Reads a printer job as a line printer would and hands over each page as
// soon as the paper leaves it. Only one page is held, so a job of any length
// takes the same memory.
//
// CR returns to column 1, LF moves down a line keeping the column, FF goes to
// the top of the next page and column 1. Every other byte prints in the next
// cell. Printing over a cell (after a CR) replaces it, except that a blank
// leaves what was there, as a struck-over cell would look.
//
// Past column 80 the cells are kept, up to maxColumns, as a wide carriage
// would print them; what does not fit the sheet is cut off where it is drawn.
// Beyond maxColumns the head stays at the margin and prints nothing, which
// keeps a runaway line without line ends from growing without bound.
class PageModel {
 public:
  using PageSink = std::function<void(const Page&)>;

  static constexpr int maxColumns = 136;

  PageModel(PaperKind paper, PageSink sink);

  void feed(std::span<const std::uint8_t> bytes);
  void feed(std::string_view bytes);

  // Ends the job: the last page goes out if anything reached it. A job that
  // ended on a page boundary has nothing more to give, so it adds no blank
  // page.
  void finish();

  int pagesOut() const { return pagesOut_; }  // pages handed over so far
  int line() const { return line_; }          // the head's line on the page being printed, from 0

 private:
  void put(std::span<const std::uint8_t> run);  // printable bytes, no head moves
  void lineFeed();
  void formFeed();
  void pageOut();

  PageSink sink_;
  Page page_;
  int line_ = 0;
  int column_ = 0;
  bool started_ = false;  // printed on, or fed within
  int pagesOut_ = 0;
};

}  // namespace kestrano
