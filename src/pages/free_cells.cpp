/*
 * Finds room for drawn marks among a page's character cells and records what is taken. A search
 * tries boxes from the bottom of a range upwards; taking a box writes a printing byte into the
 * page's own cells, so the page carries the record. A search therefore sees just the boxes taken
 * before it.
 */
#include "pages/free_cells.hpp"

#include <algorithm>
#include <array>

#include "pages/sheet_layout.hpp"

namespace kestrano {

CellRange printableCells(const CellGrid& grid, double sheetWidth, double sheetHeight,
                         double inset) {
  constexpr double slack = 1e-9;  // a cell exactly on the limit is inside
  CellRange range{0, grid.lines, 0, gridColumns};
  while (range.firstLine < range.endLine &&
         grid.lineTop(range.firstLine) + inset < unprintedEdge - slack)
    ++range.firstLine;
  // The top of endLine is the bottom of the last line still in the range. The loops stop at an
  // empty range, so its ends never cross.
  while (range.endLine > range.firstLine &&
         grid.lineTop(range.endLine) - inset > sheetHeight - unprintedEdge + slack)
    --range.endLine;
  while (range.firstColumn < range.endColumn &&
         grid.cellLeft(range.firstColumn) + inset < unprintedEdge - slack)
    ++range.firstColumn;
  while (range.endColumn > range.firstColumn &&
         grid.cellLeft(range.endColumn) - inset > sheetWidth - unprintedEdge + slack)
    --range.endColumn;
  return range;
}

bool isFreeBox(const Page& page, const CellBox& box) {
  for (int line = box.line; line < box.line + box.lines; ++line) {
    for (int column = box.column; column < box.column + box.columns; ++column) {
      if (!isBlankCell(page.cell(line, column))) return false;
    }
  }
  return true;
}

std::optional<CellBox> lowestFreeBox(const Page& page, const CellRange& within, int lines,
                                     int columns) {
  // Page::cell reads a blank outside the page, so lines past its end would otherwise count as
  // free.
  const int first = std::max(within.firstLine, 0);
  const int last = std::min(within.endLine, static_cast<int>(page.lines.size()));
  const int left = std::max(within.firstColumn, 0);
  const int right = std::min(within.endColumn, gridColumns);
  for (int top = last - lines; top >= first; --top) {
    std::array<bool, gridColumns> blank{};
    blank.fill(true);
    for (int line = top; line < top + lines; ++line) {
      for (int column = left; column < right; ++column) {
        if (!isBlankCell(page.cell(line, column))) blank[static_cast<size_t>(column)] = false;
      }
    }
    CellBox best{top, left, lines, 0};
    for (int column = left; column < right;) {
      if (!blank[static_cast<size_t>(column)]) {
        ++column;
        continue;
      }
      int end = column;
      while (end < right && blank[static_cast<size_t>(end)]) ++end;
      // Strictly wider, so the leftmost of equal runs stays.
      if (end - column > best.columns) best = {top, column, lines, end - column};
      column = end;
    }
    if (best.columns >= columns) return best;
  }
  return std::nullopt;
}

void takeBox(Page& page, const CellBox& box) {
  for (int line = std::max(box.line, 0); line < box.line + box.lines; ++line) {
    if (line >= static_cast<int>(page.lines.size())) break;
    std::string& cells = page.lines[static_cast<size_t>(line)];
    const auto end = static_cast<size_t>(box.column + box.columns);
    // A short line is padded with blanks first, so the cells written below exist.
    if (cells.size() < end) cells.resize(end, ' ');
    for (int column = std::max(box.column, 0); column < box.column + box.columns; ++column) {
      cells[static_cast<size_t>(column)] = '#';
    }
  }
}

}  // namespace kestrano
