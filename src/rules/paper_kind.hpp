#pragma once

namespace kestrano {

// The paper loaded in the printer.
enum class PaperKind {
  standard,      // 9.5 x 11 inch continuous paper, three coupons a page
  blankForms,    // 9.5 x 3.5 inch forms, one coupon a form
  printedForms,  // the same forms with the letterhead already printed
};

// Lines of one page of standard paper, and of one form.
constexpr int standardPageLines = 66;
constexpr int formLines = 21;

constexpr bool isForm(PaperKind kind) {
  return kind != PaperKind::standard;
}
constexpr int linesPerPage(PaperKind kind) {
  return isForm(kind) ? formLines : standardPageLines;
}

}  // namespace kestrano
