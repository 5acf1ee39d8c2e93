/*
 * Searches a page from the bottom up for a box of blank cells, taking the first height at which
 * the widest blank run is wide enough.
 */
#include "paper/free_cells.hpp"

#include <algorithm>
#include <array>

#include "paper/sheet_layout.hpp"

namespace kestrano {

std::optional<CellBox> lowestFreeBox(const Page& page, int first, int last, int lines, int columns) {
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(page.lines.size()));
  for (int top = last - lines; top >= first; --top) {
    std::array<bool, gridColumns> blank{};
    blank.fill(true);
    for (int line = top; line < top + lines; ++line) {
      for (int column = 0; column < gridColumns; ++column) {
        // One printed character on any of the box's lines rules out the whole column.
        if (!isBlankCell(page.cell(line, column))) blank[static_cast<size_t>(column)] = false;
      }
    }
    CellBox best{top, 0, lines, 0};
    for (int column = 0; column < gridColumns;) {
      if (!blank[static_cast<size_t>(column)]) {
        ++column;
        continue;
      }
      int end = column;
      while (end < gridColumns && blank[static_cast<size_t>(end)]) ++end;
      if (end - column > best.columns) best = {top, column, lines, end - column};
      column = end;
    }
    if (best.columns >= columns) return best;
  }
  return std::nullopt;
}

}  // namespace kestrano
