#include "paper/page_model.hpp"

#include <algorithm>
#include <utility>

namespace kestrano {

std::uint8_t Page::cell(int line, int column) const {
  if (line < 0 || line >= static_cast<int>(lines.size()) || column < 0) return ' ';
  const std::string& cells = lines[static_cast<size_t>(line)];
  if (column >= static_cast<int>(cells.size())) return ' ';
  return static_cast<std::uint8_t>(cells[static_cast<size_t>(column)]);
}

PageModel::PageModel(PaperKind paper, PageSink sink) : sink_(std::move(sink)) {
  page_.lines.resize(static_cast<size_t>(linesPerPage(paper)));
  page_.number = 1;
}

void PageModel::feed(std::string_view bytes) {
  feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void PageModel::feed(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    switch (byte) {
      case '\r': column_ = 0; break;
      case '\n': lineFeed(); break;
      case '\f': formFeed(); break;
      default: put(byte);
    }
  }
}

void PageModel::finish() {
  if (started_) pageOut();
}

void PageModel::put(std::uint8_t byte) {
  started_ = true;
  if (column_ >= maxColumns) return;
  std::string& cells = page_.lines[static_cast<size_t>(line_)];
  const auto at = static_cast<size_t>(column_);
  if (at >= cells.size()) {
    cells.resize(at + 1, ' ');
    cells[at] = static_cast<char>(byte);
  } else if (!isBlankCell(byte)) {
    cells[at] = static_cast<char>(byte);
  }
  ++column_;
}

void PageModel::lineFeed() {
  started_ = true;
  if (++line_ == static_cast<int>(page_.lines.size())) pageOut();
}

// A form feed on paper nothing has reached yet (the job's start, or just
// after a page filled up with line feeds) would only eject a blank sheet.
void PageModel::formFeed() {
  if (started_) pageOut();
  column_ = 0;
}

void PageModel::pageOut() {
  ++pagesOut_;
  sink_(page_);
  // The lines keep their storage for the next page.
  for (std::string& cells : page_.lines) cells.clear();
  page_.number = pagesOut_ + 1;
  line_ = 0;
  started_ = false;
}

}  // namespace kestrano
