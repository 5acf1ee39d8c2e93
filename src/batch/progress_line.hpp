#pragma once

// The one line on a terminal that tells how far a batch has come, rewritten
// in place and cleared at the end. A batch of one booklet that is over in a
// moment shows nothing, and nothing ever goes to a file or a pipe.

#include <functional>
#include <string>
#include <string_view>

namespace kestrano {

class ProgressLine {
 public:
  using Write = std::function<void(std::string_view)>;
  using Seconds = std::function<double()>;  // a steady clock

  // `shown`: standard error is a terminal.
  ProgressLine(bool shown, int booklets, long coupons, Write write, Seconds now);
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // What is done so far; the line is rewritten at most ten times a second.
  void update(int booklets, long coupons);
  // Blanks the line, so that what follows starts a clean one.
  void clear();

  // Shown at once for more than one booklet, else after this long.
  static constexpr double moment = 0.5;

 private:
  bool shown_;
  int booklets_;
  long coupons_;
  Write write_;
  Seconds now_;
  double start_;
  double drawnAt_ = -1;
  size_t width_ = 0;  // of the line on the terminal; 0 when none is there
};

// The seconds of the machine's steady clock.
double steadySeconds();

}  // namespace kestrano
