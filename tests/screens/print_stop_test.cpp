#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <thread>

#include "paper/coupon.hpp"
#include "screens/print_support.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

using test::answers;
using test::lineFeeds;
using test::sampleBooklet;

TEST(StopKey, AKeyAlreadyWaitingPrintsNothing) {
  test::TestApp t;
  t.useDeliveredSetup();
  t.app.booklet = sampleBooklet(10);
  t.terminal.type(answers(true, PaperKind::standard));
  t.terminal.press({0, scanCode::f1});  // typed after the alignment key; extended keys count too
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_EQ(t.port.paper, "");
  EXPECT_TRUE(t.terminal.keys.empty());  // the key was used up
  EXPECT_EQ(t.app.booklet, sampleBooklet(10));
  EXPECT_FALSE(t.port.jobOpen);
}

// The key arrives while the printer takes coupon 4: coupon 4 is printed
// whole with its separator, nothing after it, and no feed.
TEST(StopKey, AKeyDuringCouponFourOfTenStopsAfterIt) {
  test::TestApp t;
  t.useDeliveredSetup();
  bool pressed = false;
  t.port.onTaken = [&](const std::string& paper) {
    if (!pressed && paper.find(" 4 OF 10 ") != std::string::npos) {
      t.terminal.type("x");
      pressed = true;
    }
  };
  t.app.booklet = sampleBooklet(10);
  t.terminal.type(answers(false, PaperKind::standard));
  EXPECT_EQ(printBooklet(t.app).screen, &editBooklet);
  EXPECT_TRUE(t.terminal.keys.empty());

  test::TestApp whole;  // the same booklet printed to the end
  whole.useDeliveredSetup();
  whole.app.booklet = sampleBooklet(10);
  const std::string full = test::printWith(whole, false, PaperKind::standard);

  const std::string& paper = t.port.paper;
  EXPECT_EQ(full.substr(0, paper.size()), paper);
  EXPECT_NE(paper.find(" 4 OF 10 "), std::string::npos);
  EXPECT_EQ(paper.find(" 5 OF 10 "), std::string::npos);
  EXPECT_EQ(lineFeeds(paper), 66 + 1 + 20 + 2);  // page 1; the lead, coupon 4 and its cut line
  EXPECT_EQ(paper.substr(paper.size() - 5), "\r\n \r\n");
  EXPECT_EQ(t.app.booklet, sampleBooklet(10));
  EXPECT_FALSE(t.port.jobOpen);
  EXPECT_EQ(t.port.jobsEnded, 1);
  EXPECT_TRUE(t.app.trapOn);
}

// A printer that does not print as it goes (a file) gets whole blocks, and
// the terminal is not asked for the key at every coupon; a key pressed while
// a block is written still stops the run within a few coupons.
TEST(StopKey, AKeyStopsAFileRunWithinAFewCoupons) {
  test::TestApp rig;
  rig.useDeliveredSetup();
  auto& port = rig.port;
  port.asItGoes = false;
  size_t pressedAfter = 0;  // the bytes taken when the key was pressed
  port.onTaken = [&](const std::string& paper) {
    if (pressedAfter != 0) return;
    pressedAfter = paper.size();
    rig.terminal.type("x");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a slow disk
  };
  rig.app.booklet = sampleBooklet(2000);
  rig.terminal.type(answers(false, PaperKind::blankForms));
  EXPECT_EQ(printBooklet(rig.app).screen, &editBooklet);
  EXPECT_TRUE(rig.terminal.keys.empty());

  test::TestApp whole;
  whole.useDeliveredSetup();
  whole.app.booklet = sampleBooklet(2000);
  const std::string full = test::printWith(whole, false, PaperKind::blankForms);
  const std::string& paper = port.paper;
  ASSERT_LT(paper.size(), full.size());
  EXPECT_EQ(full.substr(0, paper.size()), paper);
  // The next coupon's first line, the letterhead's, follows where the paper ends.
  const size_t next = full.find("KESTRANO SAMPLE LENDING\r\n", paper.size());
  EXPECT_EQ(full.find_first_not_of(' ', paper.size()), next);
  auto coupons = [](std::string_view text) {
    int count = 0;
    for (size_t at = 0; (at = text.find(" OF 2000 ", at)) != std::string_view::npos; ++at) ++count;
    return count;
  };
  const int printed = coupons(paper);
  EXPECT_LE(printed, coupons(std::string_view(paper).substr(0, pressedAfter)) + 10);
  EXPECT_LT(rig.terminal.polls, printed / 4);
}

}  // namespace
}  // namespace kestrano
