#include "pages/coupon_slots.hpp"

#include <algorithm>

namespace kestrano {

CouponSlots couponSlots(PaperKind paper) {
  CouponSlots slots;
  slots.pageLines = linesPerPage(paper);
  if (paper == PaperKind::standard) {
    // A lead blank, twenty coupon lines, the cutting line: a third of 66.
    slots.slotsPerPage = 3;
    slots.slotLines = slots.pageLines / 3;
    slots.couponLines = slots.slotLines - 2;
  } else {
    // A form: a blank line above and below nineteen coupon lines.
    slots.slotLines = slots.pageLines;
    slots.couponLines = slots.pageLines - 2;
  }
  return slots;
}

int slotOf(const CouponLayout& coupon) {
  return coupon.place.paperKind == PaperKind::standard ? coupon.place.pagePosition - 1 : 0;
}

namespace {

// The coupon lines given up, in the order they go: the blank after the
// payment line, then blanks above it nearest first, then blanks below from
// the coupon's end. A printed form's letterhead lines are the form's own, and go last.
std::vector<int> linesToGiveUp(const CouponLayout& coupon, int count) {
  std::vector<int> dropped;
  const PrinterLines& lines = coupon.lines;
  const int after = coupon.paymentLine + coupon.paymentLines;
  const int letterhead = coupon.place.paperKind == PaperKind::printedForms ? 4 : 0;
  auto take = [&](int line) {
    if (static_cast<int>(dropped.size()) < count && line >= 0 && line < lines.count() &&
        lines.isBlank(line) && std::find(dropped.begin(), dropped.end(), line) == dropped.end())
      dropped.push_back(line);
  };
  take(after);
  for (int line = coupon.paymentLine - 1; line >= letterhead; --line) take(line);
  for (int line = lines.count() - 1; line > after; --line) take(line);
  for (int line = letterhead - 1; line >= 0; --line) take(line);
  return dropped;
}

}  // namespace

void fitCoupon(const CouponLayout& coupon, const CouponSlots& slots, std::vector<int>& rows) {
  rows.clear();
  const int count = coupon.lines.count();
  const std::vector<int> dropped = linesToGiveUp(coupon, count - slots.couponLines);
  for (int line = 0; line < count; ++line) {
    if (std::find(dropped.begin(), dropped.end(), line) == dropped.end()) rows.push_back(line);
  }
  while (static_cast<int>(rows.size()) < slots.couponLines) rows.push_back(-1);
}

int fittedPaymentLine(const CouponLayout& coupon) {
  const int over = coupon.lines.count() - couponSlots(coupon.place.paperKind).couponLines;
  if (over <= 0) return coupon.paymentLine;
  const std::vector<int> dropped = linesToGiveUp(coupon, over);
  return coupon.paymentLine -
         static_cast<int>(std::count_if(dropped.begin(), dropped.end(),
                                        [&](int line) { return line < coupon.paymentLine; }));
}

void placeCoupon(const CouponLayout& coupon, const CouponSlots& slots, Page& page) {
  thread_local std::vector<int> rows;
  fitCoupon(coupon, slots, rows);
  const int top = slots.slotTop(slotOf(coupon)) + slots.couponLine;
  const int end = static_cast<int>(page.lines.size());
  auto put = [&](int line, std::string_view bytes) {
    if (line < 0 || line >= end) return;
    page.lines[static_cast<size_t>(line)].assign(bytes);
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] >= 0) put(top + static_cast<int>(i), coupon.lines.line(rows[i]));
  }
  for (int i = 0; i < coupon.separator.count(); ++i)
    put(top + slots.couponLines + i, coupon.separator.line(i));
}

}  // namespace kestrano
