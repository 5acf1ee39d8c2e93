/*
 * Draws a progress count over itself with carriage returns, and remembers the drawn width so that
 * clear() can blank just that much.
 */
#include "batch/progress_line.hpp"

#include <chrono>

namespace kestrano {

// start_ reads the clock through the member now_, which must therefore stay declared before it.
ProgressLine::ProgressLine(bool shown, int booklets, long coupons, Write write, Seconds now)
    : shown_(shown),
      booklets_(booklets),
      coupons_(coupons),
      write_(std::move(write)),
      now_(std::move(now)),
      start_(now_()) {}

void ProgressLine::update(int booklets, long coupons) {
  if (!shown_) return;
  const double now = now_();
  if (booklets_ <= 1 && now - start_ < moment) return;
  const bool last = booklets == booklets_ && coupons == coupons_;
  // A negative drawnAt_ means nothing was drawn yet. The final counts skip the 0.1 second limit,
  // or the line could stop short of the total.
  if (drawnAt_ >= 0 && now - drawnAt_ < 0.1 && !last) return;
  drawnAt_ = now;
  const std::string text = "kestrano-print: " + std::to_string(booklets) + "/" +
                           std::to_string(booklets_) + " booklets, " + std::to_string(coupons) +
                           "/" + std::to_string(coupons_) + " coupons";
  write_("\r" + text);  // the counts only grow: the text never gets shorter
  width_ = text.size();
}

void ProgressLine::clear() {
  if (width_ == 0) return;
  write_("\r" + std::string(width_, ' ') + "\r");
  width_ = 0;
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace kestrano
