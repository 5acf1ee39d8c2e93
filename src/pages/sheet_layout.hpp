#pragma once

#include "rules/paper_kind.hpp"

namespace kestrano {

// The printer's grid: 10 characters and 6 lines to the inch, in points.
inline constexpr double cellWidth = 7.2;
inline constexpr double lineHeight = 12.0;
inline constexpr int gridColumns = 80;

// A rectangle on a sheet in points, y running down.
struct PointBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Where one page's grid lies on its sheet, in points from the sheet's top
// left corner. Lines and columns count from 0.
struct CellGrid {
  double left = 0;  // the left edge of the first column
  double top = 0;   // the top of the first line
  int lines = 0;

  double cellLeft(int column) const { return left + column * cellWidth; }
  double lineTop(int line) const { return top + line * lineHeight; }
};

// The sheets the pages are drawn on. Standard paper goes one page to a
// Letter or A4 sheet; forms go three to a Letter or A4 sheet of perforated
// coupon stock, or each on a page of its own the size of the form.
enum class SheetKind { letter, a4, singleForm };

struct SheetPlan {
  double width = 0;  // points
  double height = 0;
  int pagesPerSheet = 1;
  CellGrid first;        // the grid of the sheet's first page
  double pagePitch = 0;  // how far down each next page on the sheet lies

  CellGrid grid(int slot) const {
    CellGrid g = first;
    g.top += slot * pagePitch;
    return g;
  }
};

// Throws std::invalid_argument for standard paper on a form-sized page.
SheetPlan sheetPlan(PaperKind paper, SheetKind sheet);

enum class FormsPerSheet { three, single };
enum class Media { letter, a4 };

// How far everything drawn on a sheet is moved, in points, so that the
// drawing meets a pre-printed form that a printer feeds a little off.
struct SheetOffset {
  double right = 0;
  double down = 0;

  bool operator==(const SheetOffset&) const = default;
};

// How the pages of a job are laid on sheets.
struct SheetChoice {
  SheetChoice(FormsPerSheet forms_ = FormsPerSheet::three, Media media_ = Media::letter,
              SheetOffset offset_ = {})
      : forms(forms_), media(media_), offset(offset_) {}

  FormsPerSheet forms;
  Media media;
  SheetOffset offset;
};

// The sheet a job on this paper is drawn on.
SheetKind sheetFor(PaperKind paper, const SheetChoice& choice);

}  // namespace kestrano
