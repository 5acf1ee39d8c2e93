#include "console/stop_key.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "support/fakes.hpp"

namespace kestrano {
namespace {

using std::chrono::microseconds;
using test::FakeClock;
using test::RecordingSpeaker;
using test::ScriptedTerminal;

struct StopKeyTest : ::testing::Test {
  ScriptedTerminal terminal;
  RecordingSpeaker speaker;
  FakeClock clock;
  Console console{terminal, speaker, clock};
  StopKey stopKey{console, clock};

  // Asks before each of `coupons` coupons; true once one was stopped.
  bool run(int coupons, bool printsAsItGoes) {
    stopKey.startRun();
    for (int i = 0; i < coupons; ++i) {
      if (stopKey.pressedBeforeCoupon(printsAsItGoes)) return true;
    }
    return false;
  }
};

// How often a run of 2000 coupons looks at the keyboard and reads the clock,
// the clock moving on by `step` at each reading.
TEST_F(StopKeyTest, ADeviceLooksBeforeEveryCouponAFileEvery2msReadingTheClockEvery8th) {
  struct Case {
    const char* printer;
    bool printsAsItGoes;
    microseconds step;
    int looks;
    int readings;
  };
  const Case cases[] = {
      {"a device", true, microseconds(500), 2000, 0},
      {"a file, the clock still", false, microseconds(0), 1, 250},
      {"a file, 0.5 ms a reading", false, microseconds(500), 63, 250},  // every 4th reading
      {"a file, 2 ms a reading", false, microseconds(2000), 250, 250},
      {"a file, 1.9 ms a reading", false, microseconds(1900), 125, 250},  // every 2nd reading
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    terminal.polls = 0;
    clock.readings = 0;
    clock.stepPerReading = c.step;
    EXPECT_FALSE(run(2000, c.printsAsItGoes));
    EXPECT_EQ(terminal.polls, c.looks);
    EXPECT_EQ(clock.readings, c.readings);
  }
}

// The port's waits look every time, whatever the run before did, and read no clock.
TEST_F(StopKeyTest, APortsWaitLooksEveryTime) {
  run(100, false);
  const int looksInTheRun = terminal.polls;
  const int readingsInTheRun = clock.readings;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(stopKey.pressed());
  EXPECT_EQ(terminal.polls, looksInTheRun + 5);
  EXPECT_EQ(clock.readings, readingsInTheRun);
}

// A key waiting stops a file's run at its first look, and it is taken; each
// run's first look is at once, with the clock standing where the last left it.
TEST_F(StopKeyTest, AKeyIsFoundAtARunsFirstLookAndTaken) {
  EXPECT_FALSE(run(50, false));
  terminal.type("x");
  EXPECT_TRUE(run(1, false));
  EXPECT_TRUE(terminal.keys.empty());
  terminal.press({0, scanCode::f1});  // an extended key stops a wait too
  EXPECT_TRUE(stopKey.pressed());
  EXPECT_TRUE(terminal.keys.empty());
  EXPECT_FALSE(stopKey.pressed());
}

}  // namespace
}  // namespace kestrano
