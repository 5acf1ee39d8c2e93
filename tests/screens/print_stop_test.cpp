#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <vector>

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
  EXPECT_EQ(t.port.abandonedAs, std::vector<JobEnd>{JobEnd::stopped});  // what it printed stays
  EXPECT_TRUE(t.app.trapOn);
}

// A printer that does not print as it goes (a file) gets whole blocks, and
// the terminal is not asked for the key at every coupon; a key pressed while
// a block is written, slowly enough for the next look to come, stops the run
// before the next block, and the job is given up whole, not ended as if it were.
TEST(StopKey, AKeyStopsAFileRunBeforeTheNextBlockAndDropsTheJob) {
  test::TestApp rig;
  rig.useDeliveredSetup();
  auto& port = rig.port;
  port.asItGoes = false;
  size_t pressedAfter = 0;  // the bytes taken when the key was pressed
  port.onTaken = [&](const std::string& paper) {
    if (pressedAfter != 0) return;
    pressedAfter = paper.size();
    rig.terminal.type("x");
    rig.clock.time += std::chrono::milliseconds(5);  // a slow disk
  };
  rig.app.booklet = sampleBooklet(2000);
  rig.terminal.type(answers(false, PaperKind::blankForms));
  EXPECT_EQ(printBooklet(rig.app).screen, &editBooklet);
  EXPECT_TRUE(rig.terminal.keys.empty());

  EXPECT_GT(pressedAfter, 0u);
  EXPECT_EQ(port.paper.size(), pressedAfter);  // nothing handed over after the key
  EXPECT_EQ(port.jobsEnded, 0);
  EXPECT_EQ(port.abandonedAs, std::vector<JobEnd>{JobEnd::stopped});
  EXPECT_EQ(rig.app.printer.lastJob().end, JobEnd::stopped);
  // The run's first look, the one after the slow block, and the one that
  // finds no more keys typed.
  EXPECT_EQ(rig.terminal.polls, 3);
}

}  // namespace
}  // namespace kestrano
