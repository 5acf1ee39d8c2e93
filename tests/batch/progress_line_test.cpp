#include "batch/progress_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kestrano {
namespace {

struct Shown {
  std::string out;
  double clock = 0;
  ProgressLine line(bool terminal, int booklets, long coupons) {
    return ProgressLine(
        terminal, booklets, coupons, [this](std::string_view text) { out += text; },
        [this] { return clock; });
  }
};

TEST(ProgressLine, ShownOnATerminalForMoreThanAMoment) {
  struct Step {
    double at;
    int booklets;
    long coupons;
  };
  struct Case {
    bool terminal;
    int booklets;
    long coupons;
    std::vector<Step> steps;
    std::string expected;
  };
  const Case cases[] = {
      // One booklet over in a moment: nothing.
      {true, 1, 12, {{0.1, 0, 1}, {0.4, 1, 12}}, ""},
      // One booklet that takes longer: from half a second on.
      {true,
       1,
       12,
       {{0.1, 0, 1}, {0.6, 0, 5}, {0.9, 1, 12}},
       "\rkestrano-print: 0/1 booklets, 5/12 coupons\rkestrano-print: 1/1 booklets, 12/12 coupons"},
      // Several: at once, then at most ten times a second, and the end always.
      {true,
       3,
       6,
       {{0, 0, 0}, {0.05, 0, 1}, {0.2, 1, 2}, {0.25, 3, 6}},
       "\rkestrano-print: 0/3 booklets, 0/6 coupons\rkestrano-print: 1/3 booklets, 2/6 coupons"
       "\rkestrano-print: 3/3 booklets, 6/6 coupons"},
      // Not a terminal: never.
      {false, 3, 6, {{0, 0, 0}, {1, 1, 2}, {2, 3, 6}}, ""},
  };
  for (const Case& c : cases) {
    Shown shown;
    {
      ProgressLine line = shown.line(c.terminal, c.booklets, c.coupons);
      for (const Step& step : c.steps) {
        shown.clock = step.at;
        line.update(step.booklets, step.coupons);
      }
      EXPECT_EQ(shown.out, c.expected);
    }
    // Gone at the end: blanks over the last text, the head back at its start.
    const std::string blanked =
        c.expected.empty()
            ? ""
            : "\r" + std::string(c.expected.size() - c.expected.rfind('\r') - 1, ' ') + "\r";
    EXPECT_EQ(shown.out, c.expected + blanked);
  }
}

}  // namespace
}  // namespace kestrano
