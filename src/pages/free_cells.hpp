#pragma once

// Where on a page a coupon leaves cells free: blank on every line of a box,
// so that something drawn there lies over and under no printed character.

#include <optional>

#include "pages/page_model.hpp"
#include "pages/sheet_layout.hpp"

namespace kestrano {

struct CellBox {
  int line = 0;    // from 0, the page's first line
  int column = 0;  // from 0, the first column
  int lines = 0;
  int columns = 0;
};

// The part of a page a search keeps to: lines firstLine to endLine - 1,
// columns firstColumn to endColumn - 1.
struct CellRange {
  int firstLine = 0;
  int endLine = 0;
  int firstColumn = 0;
  int endColumn = 0;
};

// What a printer prints on: 0.25 in in from every edge of its sheet.
inline constexpr double unprintedEdge = 18;  // points

// The cells of a page's grid on a sheet of the given size (points) that
// keep at least `inset` points inside the printable part of the sheet.
CellRange printableCells(const CellGrid& grid, double sheetWidth, double sheetHeight, double inset);

// Whether every cell of the box is blank.
bool isFreeBox(const Page& page, const CellBox& box);

// The lowest box of `lines` whole lines within the range whose run of blank
// columns (within the range's columns) is at least `columns` wide: the widest
// such run on those lines, leftmost of equals. Nothing when none fits.
std::optional<CellBox> lowestFreeBox(const Page& page, const CellRange& within, int lines,
                                     int columns);

// The page with every cell of the box printed on, so that a later search
// leaves it to what was drawn there.
void takeBox(Page& page, const CellBox& box);

}  // namespace kestrano
