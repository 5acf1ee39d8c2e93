#pragma once

// Where on a page a coupon leaves cells free: blank on every line of a box,
// so that something drawn there lies over and under no printed character.

#include <optional>

#include "paper/page_model.hpp"

namespace kestrano {

struct CellBox {
  int line = 0;    // from 0, the page's first line
  int column = 0;  // from 0, the first column
  int lines = 0;
  int columns = 0;
};

// The lowest box of `lines` whole lines within lines first to last - 1 whose
// run of blank columns (within the grid's 80) is at least `columns` wide: the
// widest such run on those lines, leftmost of equals. Nothing when none fits.
std::optional<CellBox> lowestFreeBox(const Page& page, int first, int last, int lines, int columns);

}  // namespace kestrano
