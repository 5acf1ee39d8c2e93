#include "pages/sheet_layout.hpp"

#include <stdexcept>

namespace kestrano {
namespace {

constexpr double letterWidth = 612, letterHeight = 792;
constexpr double a4Width = 595.28, a4Height = 841.89;
// The coupon's cut lines and rules end in column 79.
constexpr int ruledColumns = 79;

// Letter centres the 80 columns with 18 pt each side. A4 is narrower: the 80
// centred would leave 0.134 in each side, inside the edge a laser printer
// cannot print (about 0.17 in), so the 79 ruled columns are centred instead,
// 0.184 in each side, and the 80th lies 0.084 in from the right edge.
constexpr double a4Left = (a4Width - ruledColumns * cellWidth) / 2;

}  // namespace

SheetPlan sheetPlan(PaperKind paper, SheetKind sheet) {
  const int lines = linesPerPage(paper);
  const double pageHeight = lines * lineHeight;
  SheetPlan plan;
  plan.first.lines = lines;
  if (!isForm(paper)) {
    switch (sheet) {
      case SheetKind::letter:
        plan.width = letterWidth;
        plan.height = letterHeight;
        plan.first.left = 18;
        return plan;
      case SheetKind::a4:
        // 66 lines are 11 in, shorter than A4: centred, the spare split above and below.
        plan.width = a4Width;
        plan.height = a4Height;
        plan.first.left = a4Left;
        plan.first.top = (a4Height - pageHeight) / 2;
        return plan;
      case SheetKind::singleForm: break;
    }
    throw std::invalid_argument("standard paper does not fit a form-sized page");
  }
  switch (sheet) {
    case SheetKind::letter:
      // Three-up stock is perforated in thirds (3 2/3 in): each form centred in its third.
      plan.width = letterWidth;
      plan.height = letterHeight;
      plan.pagesPerSheet = 3;
      plan.first.left = 18;
      plan.pagePitch = letterHeight / 3;
      plan.first.top = (plan.pagePitch - pageHeight) / 2;
      break;
    case SheetKind::a4:
      // So is A4's (99 mm).
      plan.width = a4Width;
      plan.height = a4Height;
      plan.pagesPerSheet = 3;
      plan.first.left = a4Left;
      plan.pagePitch = a4Height / 3;
      plan.first.top = (plan.pagePitch - pageHeight) / 2;
      break;
    case SheetKind::singleForm:
      plan.width = letterWidth;
      plan.height = pageHeight;
      plan.first.left = 18;
      break;
  }
  return plan;
}

SheetKind sheetFor(PaperKind paper, const SheetChoice& choice) {
  if (isForm(paper) && choice.forms == FormsPerSheet::single) return SheetKind::singleForm;
  return choice.media == Media::a4 ? SheetKind::a4 : SheetKind::letter;
}

}  // namespace kestrano
