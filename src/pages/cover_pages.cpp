/*
 * Lays out cover pages that carry a letterhead, the customer and a payment schedule running over
 * as many pages as it needs. coverPlan gives the measures of the sheet and its mailing window;
 * CoverPages works out the page count at the start, then next fills one page per call while
 * drawing rows from the schedule. The schedule is read forward along with the pages, so they come
 * out in order, and the total is asked for on the last page, after its rows.
 */
#include "pages/cover_pages.hpp"

#include <algorithm>
#include <string_view>

#include "rules/paper_kind.hpp"

namespace kestrano {
namespace {

constexpr double pointsPerInch = 72;
constexpr double pointsPerMillimetre = 72 / 25.4;

constexpr int pageLines = 66;
constexpr int leftColumn = 8;
constexpr int footLine = 63;
constexpr char rule = '\xC4';  // a thin rule of code page 437

// Writes over the cells from `column` on and keeps what stands to either side, padding a short
// line with blanks first. Nothing is checked here: the line must exist in the page and the column
// must not be negative.
void put(Page& page, int line, int column, std::string_view text) {
  std::string& cells = page.lines[static_cast<size_t>(line)];
  const size_t end = static_cast<size_t>(column) + text.size();
  if (cells.size() < end) cells.resize(end, ' ');
  cells.replace(static_cast<size_t>(column), text.size(), text);
}

// The text's last character falls on lastColumn: with 45, "123.45" fills columns 40 to 45. A text
// too long for that starts at column 0 and runs past lastColumn.
void putRight(Page& page, int line, int lastColumn, std::string_view text) {
  put(page, line, std::max(0, lastColumn + 1 - static_cast<int>(text.size())), text);
}

// Cutting to the grid's width first keeps the starting column from going negative. An odd blank
// left over falls on the right.
void putCentred(Page& page, int line, std::string_view text) {
  text = text.substr(0, gridColumns);
  put(page, line, (gridColumns - static_cast<int>(text.size())) / 2, text);
}

// The table's columns: the payment's number ends under "Payment", the date
// stands under "Due date", the amount ends under "Amount".
constexpr int numberEnd = leftColumn + 6;
// With leftColumn at 8, numbers end in column 14, dates start in 19 and amounts end in 45, so the
// rule under the heads is 38 characters long.
constexpr int dateColumn = leftColumn + 11;
constexpr int amountEnd = leftColumn + 37;

void putTableHead(Page& page, int line) {
  put(page, line, leftColumn, "Payment");
  put(page, line, dateColumn, "Due date");
  putRight(page, line, amountEnd, "Amount");
  put(page, line + 1, leftColumn,
      std::string(static_cast<size_t>(amountEnd - leftColumn + 1), rule));
}

}  // namespace

CoverPlan coverPlan(Media media) {
  CoverPlan plan;
  const SheetPlan sheet =
      sheetPlan(PaperKind::standard, media == Media::a4 ? SheetKind::a4 : SheetKind::letter);
  plan.width = sheet.width;
  plan.height = sheet.height;
  plan.body = sheet.first;
  plan.window.lines = mostMailingLines;
  double right = 0;
  if (media == Media::a4) {
    // Text from 25 mm, as the field's form sets it; its lower part from 63.5 mm.
    plan.window.left = 25 * pointsPerMillimetre;
    plan.window.top = 63.5 * pointsPerMillimetre;
    right = 105 * pointsPerMillimetre;
  } else {
    // In line with the body's text (1.05 in from the left), and 2.15 in from
    // the top: four lines centred in the block.
    plan.window.left = plan.body.cellLeft(leftColumn);
    plan.window.top = 2.15 * pointsPerInch;
    right = 5.25 * pointsPerInch;
  }
  // The tiny addition keeps a quotient that rounding left just under a whole number from losing a
  // column when it is cut to an int.
  plan.windowColumns = static_cast<int>((right - plan.window.left) / cellWidth + 1e-9);
  return plan;
}

CoverPages::CoverPages(const CoverSheet& cover, PaymentSchedule& schedule)
    : cover_(cover), schedule_(schedule) {
  // Rows beyond the first page, divided by laterPageRows and rounded up. None gives one page, one
  // row too many gives two; the max keeps the count at one or more.
  const int later = std::max(0, cover.payments - firstPageRows);
  count_ = 1 + (later + laterPageRows - 1) / laterPageRows;
}

void CoverPages::putRow(Page& body, int line, const ScheduleRow& row) const {
  putRight(body, line, numberEnd, std::to_string(row.number));
  put(body, line, dateColumn, row.dueDate);
  putRight(body, line, amountEnd, row.amount.empty() ? std::string_view("(none)") : row.amount);
}

// Fills both pages anew, so the caller may pass the same two objects each time. Returns false,
// leaving them untouched, once count_ pages have been given.
bool CoverPages::next(Page& body, Page& window) {
  if (done_ >= count_) return false;
  ++done_;
  body.number = done_;
  body.lines.assign(pageLines, std::string());
  window.number = done_;
  // Cleared on each page and filled on the first alone, so continuation pages carry no mailing
  // address.
  window.lines.clear();
  int line = 0;
  int rows = 0;
  if (done_ == 1) {
    for (size_t i = 0; i < cover_.letterhead.size() && i < 4; ++i)
      putCentred(body, 2 + static_cast<int>(i), cover_.letterhead[i]);
    window.lines = cover_.mailing;
    put(body, 21, leftColumn, "PAYMENT SCHEDULE");
    put(body, 23, leftColumn, "Customer:  " + cover_.name);
    put(body, 24, leftColumn, "Account:   " + cover_.account);
    put(body, 25, leftColumn, "Payments:  " + std::to_string(cover_.payments));
    putTableHead(body, 27);
    line = 29;
    rows = firstPageRows;
  } else {
    put(body, 2, leftColumn, "PAYMENT SCHEDULE, continued");
    put(body, 3, leftColumn, cover_.name + "  " + cover_.account);
    putTableHead(body, 5);
    line = 7;
    rows = laterPageRows;
  }
  int end = line;  // the line after the page's last row
  // The row limit is tested before the schedule is asked; the other way round, the first row of
  // the next page would be read and lost. row_ is a member because the lines about the total below
  // still need the last payment.
  for (int i = 0; i < rows && schedule_.next(row_); ++i) putRow(body, end++, row_);
  if (done_ == count_) {
    // The total a line below the last row (the rows end on line 59 at most).
    const int totalLine = end + 1;
    if (const auto total = schedule_.totalCents()) {
      put(body, totalLine, leftColumn, "Total of payments:");
      // Ends in the same column as the amounts above it.
      putRight(body, totalLine, amountEnd, centsMoneyText(*total));
    } else if (row_.amount.empty()) {
      // Without a total, the reason comes from the last payment if that is the one at fault; the
      // final branch covers an earlier one, which row_ no longer holds.
      put(body, totalLine, leftColumn,
          "The total cannot be given: the last payment shows no amount.");
    } else if (!row_.money) {
      put(body, totalLine, leftColumn,
          "The total cannot be given: the last payment, " + row_.amount + ", is not money.");
    } else {
      put(body, totalLine, leftColumn, "The total cannot be given: a payment is not money.");
    }
  }
  const std::string foot = "Page " + std::to_string(done_) + " of " + std::to_string(count_);
  putRight(body, footLine, leftColumn + 63, foot);
  return true;
}

}  // namespace kestrano
