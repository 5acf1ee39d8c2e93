/*
 * Shifts and reads whole rows of the grid, whose cells lie row after row in one array.
 */
#include "console/screen.hpp"

#include <algorithm>

namespace kestrano {

void Screen::scrollUp(Cell blank) {
  // Cells 80 to 1919 move to 0 to 1839; row 25 starts at 1920 and stays.
  std::copy(cells_.begin() + screenColumns, cells_.begin() + scrollRows * screenColumns,
            cells_.begin());
  std::fill(cells_.begin() + (scrollRows - 1) * screenColumns,
            cells_.begin() + scrollRows * screenColumns, blank);
}

std::string Screen::rowText(int row) const {
  std::string text;
  text.reserve(screenColumns);
  for (int column = 1; column <= screenColumns; ++column)
    text.push_back(static_cast<char>(at(row, column).ch));
  return text;
}

}  // namespace kestrano
