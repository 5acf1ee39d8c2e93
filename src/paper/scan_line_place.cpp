#include "paper/scan_line_place.hpp"

#include <algorithm>

namespace kestrano {

CellBox ScanLinePlacer::band(const CellBox& line) {
  return {line.line - 1, line.column - 1, line.lines + 2, line.columns + 2};
}

std::optional<int> ScanLinePlacer::lineOf(int couponLine) const {
  if (!chosen_) return std::nullopt;
  return couponLine + chosen_->linesDown;
}

std::optional<CellBox> ScanLinePlacer::place(const Page& page, int couponLine,
                                             const CellRange& within) {
  // The band's blank lines may lie outside the printable cells (the paper
  // there is blank too), but not outside the coupon.
  auto fits = [&](const CellBox& line) {
    const CellBox b = band(line);
    return line.line >= within.firstLine && line.line < within.endLine &&
           line.column >= within.firstColumn && line.column + line.columns <= within.endColumn &&
           b.line >= std::max(couponLine, 0) &&
           b.line + b.lines <= static_cast<int>(page.lines.size()) && isFreeBox(page, b);
  };
  if (chosen_) {
    const CellBox line{couponLine + chosen_->linesDown, chosen_->column, 1, length_};
    if (!fits(line)) return std::nullopt;
    return line;
  }
  // The lowest band that is free, its line at the leftmost column that leaves
  // a blank cell before it.
  for (int row = within.endLine - 1; row >= within.firstLine; --row) {
    for (int column = std::max(within.firstColumn, 1); column + length_ <= within.endColumn;
         ++column) {
      const CellBox line{row, column, 1, length_};
      if (fits(line)) {
        chosen_ = Place{row - couponLine, column};
        return line;
      }
    }
  }
  return std::nullopt;
}

}  // namespace kestrano
