#pragma once

// Where a run's scan line goes: in the same cells of every coupon, counted
// from the coupon's first line (its letterhead), in a band of free cells: a
// blank line above and below the line and a blank cell each side of it, so
// that the line has at least 0.1 in clear of ink above and below, and all of
// it within the sheet's printable part.

#include <optional>

#include "paper/free_cells.hpp"

namespace kestrano {

// The run's first coupon chooses the place (the lowest band that is free on
// it); every coupon after it must have the same band free.
class ScanLinePlacer {
 public:
  explicit ScanLinePlacer(int length) : length_(length) {}

  // The cells of the line on a coupon whose first line is `couponLine` of the
  // page (it may lie on an earlier page: then it is negative), within the
  // coupon's lines and the printable cells `within`; nothing when the place
  // is not free there (or, for the first coupon, when no place is).
  std::optional<CellBox> place(const Page& page, int couponLine, const CellRange& within);

  // Where the line lies on a coupon, before the page that holds it is seen:
  // the page line of the line itself, once the place is chosen.
  std::optional<int> lineOf(int couponLine) const;

  // The cells the line's band takes, for what is drawn after it.
  static CellBox band(const CellBox& line);

 private:
  struct Place {
    int linesDown;  // from the coupon's first line
    int column;
  };
  int length_;
  std::optional<Place> chosen_;
};

}  // namespace kestrano
