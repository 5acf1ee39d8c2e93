#pragma once

namespace kestrano {

// The paper a job is printed on: the continuous standard page, or one of the
// two coupon forms (blank stock, or stock with the lender's text preprinted).
enum class PaperKind { standard, blankForms, printedForms };

// Lines from one top of form to the next at 6 lines to the inch.
constexpr int pageLines(PaperKind paper) {
  return paper == PaperKind::standard ? 66 : 21;
}

constexpr bool isForm(PaperKind paper) {
  return paper != PaperKind::standard;
}

}  // namespace kestrano
