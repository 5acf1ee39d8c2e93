#include "pages/test_page.hpp"

#include <algorithm>

#include "paper/booklet_run.hpp"
#include "paper/coupon.hpp"
#include "paper/line_layout.hpp"
#include "rules/centring.hpp"
#include "seams/coupon_pages.hpp"

namespace kestrano {

const char* const columnRuler =
    "....+....1....+....2....+....3....+....4....+....5....+....6....+....7....+....";

namespace {

// A booklet's payment count whose coupons are not its last: the amount is
// the regular one, at its own column.
constexpr int patternCount = 999;
constexpr int patternNumber = 100;  // three digits, as 999 prints

// The widest text centred on `centre` that ends before column `next`
// (1-based); at least one character.
int centredRoom(int centre, int next) {
  int width = 1;
  while (width < printerLineWidth) {
    const int start = centringColumn(centre, width + 1);
    if (start < 1 || start + width + 1 > next) break;
    ++width;
  }
  return width;
}

// The columns from `column` to the one before `next`, less a blank between
// them; a field whose next one comes before it gets `otherwise`.
int roomBefore(int column, int next, int otherwise) {
  return next > column + 1 ? next - column - 1 : otherwise;
}

Booklet patternBooklet(const SetupRecord& setup) {
  Booklet b;
  b.customerName = std::string(static_cast<size_t>(centredRoom(19, setup.paymentNumberTab)), 'X');
  b.account =
      std::string(static_cast<size_t>(roomBefore(setup.accountTab, setup.dueDateTab, 12)), '9');
  b.paymentCount = patternCount;
  b.startDate = "01/01/99";
  // " $9,999.99": the amount field's ten characters, a blank left before the
  // due date (a fifth digit would touch it with the default columns)
  b.regularPayment = 9999.99f;
  b.finalPayment = "99,999.99";
  return b;
}

char patternOf(char ch) {
  if (ch >= '0' && ch <= '9') return '9';
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return 'X';
  return ch;
}

// Every field's cells hold their pattern (the payment number and the due
// date among them), and its values say what the cells do.
void showPatterns(CouponLayout& coupon) {
  std::vector<std::string> lines;
  for (int i = 0; i < coupon.lines.count(); ++i) lines.emplace_back(coupon.lines.line(i));
  for (const CellSpan& span : coupon.fields) {
    if (span.line < 0 || span.line >= static_cast<int>(lines.size())) continue;
    std::string& line = lines[static_cast<size_t>(span.line)];
    const size_t end = std::min(line.size(), static_cast<size_t>(span.column + span.width));
    for (size_t at = static_cast<size_t>(span.column); at < end; ++at)
      line[at] = patternOf(line[at]);
  }
  coupon.lines.clear();
  for (const std::string& line : lines) coupon.lines.appendLine(line);
  // In place: the values' due date is a view of the place's.
  std::transform(coupon.place.dueDate.begin(), coupon.place.dueDate.end(),
                 coupon.place.dueDate.begin(), patternOf);
  coupon.values.number = patternCount;
}

}  // namespace

TestPage::TestPage(const SetupRecord& setup, PaperKind paper, bool returnCopy)
    : booklet_(patternBooklet(setup)), paper_(paper) {
  const int count = paper == PaperKind::standard ? 3 : 1;
  const RunChoices choices{paper, returnCopy, patternNumber, patternNumber + count - 1};
  CouponLayouter layouter(setup, booklet_, paper, returnCopy);
  coupons_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CouponLayout& coupon = coupons_[static_cast<size_t>(i)];
    layouter.layOut(placeOfRunCoupon(booklet_, choices, patternNumber + i), coupon);
    showPatterns(coupon);
  }
}

std::optional<std::string> TestPage::marksRefusal(const PrinterStream& printer) const {
  CouponPages* pages = printer.couponPages();
  if (pages == nullptr) return std::nullopt;
  for (const CouponLayout& coupon : coupons_) {
    if (auto refusal = pages->marksRefusal(coupon)) return refusal;
  }
  return std::nullopt;
}

JobResult TestPage::print(PrinterStream& printer) const {
  JobTicket ticket{paper_, "test page", "", false};
  ticket.testPage = true;
  printer.startJob(ticket);
  const bool raw = printer.couponPages() == nullptr;
  for (const CouponLayout& coupon : coupons_) {
    if (raw && &coupon == &coupons_.front() && coupon.leadBlank) {
      // The ruler in the blank line that opens the page.
      printer.printLine(columnRuler);
      CouponLayout withoutLead = coupon;
      withoutLead.leadBlank = false;
      printer.printCoupon(withoutLead);
    } else {
      printer.printCoupon(coupon);
    }
  }
  if (raw) printRunEnd(printer, paper_, coupons_.back().place.pagePosition);
  return printer.endJob();
}

}  // namespace kestrano
