#include "pages/page_model.hpp"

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

// The bytes between the head's moves are printed a run at a time: a job is
// mostly such runs, and a byte at a time costs a call and a check each.
void PageModel::feed(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* at = bytes.data();
  const std::uint8_t* const end = at + bytes.size();
  const auto movesTheHead = [](std::uint8_t byte) {
    return byte == '\r' || byte == '\n' || byte == '\f';
  };
  while (at < end) {
    if (!movesTheHead(*at)) {
      const std::uint8_t* runEnd = std::find_if(at, end, movesTheHead);
      put(std::span(at, runEnd));
      at = runEnd;
      continue;
    }
    if (*at == '\r') {
      column_ = 0;
    } else if (*at == '\n') {
      lineFeed();
    } else {
      formFeed();
    }
    ++at;
  }
}

void PageModel::finish() {
  if (started_) pageOut();
}

// Past the line's end the bytes are its new cells, blanks too; over cells
// already there only what prints takes a cell's place.
void PageModel::put(std::span<const std::uint8_t> run) {
  started_ = true;
  const size_t room = static_cast<size_t>(std::max(0, maxColumns - column_));
  run = run.first(std::min(run.size(), room));
  std::string& cells = page_.lines[static_cast<size_t>(line_)];
  const auto from = static_cast<size_t>(column_);
  if (cells.size() < from && !run.empty()) cells.resize(from, ' ');  // a line fed into part-way
  const size_t over = std::min(run.size(), cells.size() - std::min(cells.size(), from));
  for (size_t i = 0; i < over; ++i) {
    if (!isBlankCell(run[i])) cells[from + i] = static_cast<char>(run[i]);
  }
  cells.append(reinterpret_cast<const char*>(run.data()) + over, run.size() - over);
  column_ += static_cast<int>(run.size());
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
