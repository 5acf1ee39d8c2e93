// The run's coupons on the screen before they print: one coupon at a time,
// its lines as the printer gets them, laid out only when it is shown.

#include <algorithm>
#include <string>

#include "paper/booklet_run.hpp"
#include "paper/coupon_layout.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

// The cells of a printer line: its printable bytes, one a cell; a control
// byte takes no column on the printer, and none here.
std::string cellsOf(std::string_view line) {
  std::string cells;
  for (const char ch : line) {
    if (static_cast<unsigned char>(ch) >= 32) cells.push_back(ch);
  }
  cells.resize(screenColumns, ' ');
  return cells;
}

// The coupon's own lines, then the lines that follow it to the next one
// (the cutting line), from line `top` on, in rows 1 to 24.
void showCoupon(App& app, const CouponLayout& coupon, int top, int number, int last) {
  Console& console = app.console;
  clearInNormal(app);
  const int own = coupon.lines.count();
  const int lines = own + coupon.separator.count();
  for (int row = 1; row <= scrollRows && top + row - 1 < lines; ++row) {
    const int line = top + row - 1;
    console.writeAt(
        row, 1, cellsOf(line < own ? coupon.lines.line(line) : coupon.separator.line(line - own)));
  }
  std::string counter = "Coupon " + std::to_string(number) + " of " + std::to_string(last);
  // Lines above or below the rows shown: the arrows scroll to them.
  const bool above = top > 0, below = top + scrollRows < lines;
  if (above || below) {
    counter.resize(21, ' ');
    counter.push_back(above && below ? '\x12' : above ? '\x18' : '\x19');
  }
  console.writeAt(screenRows, 1, counter);
  labelAt(app, screenRows, 23,
          "{PgDn}/{N} Next  {PgUp}/{B} Back  {Home} {End}  {Enter} Print  {Esc} Edit");
}

}  // namespace

bool previewCoupons(App& app, const RunChoices& choices) {
  const Booklet& booklet = app.booklet;
  const int first = choices.firstCoupon;
  const int last = runLastCoupon(choices.lastCoupon, booklet);
  CouponLayouter layouter(app.setup, booklet, choices.paper, choices.returnCopy);
  CouponLayout coupon;
  int number = first;
  int laidOut = 0;  // the coupon in `coupon`, 0 for none yet
  int top = 0;      // the coupon's line shown on row 1
  for (;;) {
    if (laidOut != number) {
      layouter.layOut(placeOfRunCoupon(booklet, choices, number), coupon);
      laidOut = number;
      top = 0;
    }
    const int lines = coupon.lines.count() + coupon.separator.count();
    showCoupon(app, coupon, top, number, last);
    const Key key = app.console.readKeyPress();
    const std::uint8_t ch = foldUpper(key.ch);
    if (ch == keyCode::enter) return true;
    if (ch == keyCode::esc) return false;
    const bool next = ch == 'N' || (ch == 0 && key.scan == scanCode::pageDown);
    const bool back = ch == 'B' || (ch == 0 && key.scan == scanCode::pageUp);
    // A key that would go nowhere (past the run's ends, or scrolls a coupon
    // that fits) sounds the error tones, as any other key does.
    if (next && number < last) {
      ++number;
    } else if (back && number > first) {
      --number;
    } else if (ch == 0 && key.scan == scanCode::home && number != first) {
      number = first;
    } else if (ch == 0 && key.scan == scanCode::end && number != last) {
      number = last;
    } else if (ch == 0 && key.scan == scanCode::down && top + scrollRows < lines) {
      ++top;
    } else if (ch == 0 && key.scan == scanCode::up && top > 0) {
      --top;
    } else {
      app.console.errorTones();
    }
  }
}

}  // namespace kestrano
