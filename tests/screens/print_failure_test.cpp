#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "destinations/lpt_port.hpp"
#include "paper/coupon.hpp"
#include "screens/print_support.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

using test::answers;
using test::sampleBooklet;

constexpr const char* menuTitle = "KESTRANO Version 1.1";

// The three-coupon run on standard paper with the copy line, printed whole.
std::string wholeRun() {
  test::TestApp t;
  t.useDeliveredSetup();
  t.app.booklet = sampleBooklet(3);
  return test::printWith(t, true, PaperKind::standard);
}

// Queues a run that fails, the checks of the error display and of the main
// menu after Enter, and a second run from the main menu's P.
void scriptFailureAndRetry(test::TestApp& t, const std::string& message,
                           std::function<void()> atMenu = {}) {
  t.terminal.pollsBeforeKey = 1000;  // the keys typed ahead here are not stop keys
  t.terminal.type(answers(true, PaperKind::standard));
  t.terminal.at([&t, message] {
    EXPECT_EQ(t.row(25).substr(0, message.size() + 2), message + "? ");
    EXPECT_EQ(t.app.booklet, sampleBooklet(3));  // the start date as before the run
  });
  t.terminal.pressEnter();
  t.terminal.at([&t, atMenu] {
    EXPECT_EQ(t.row(3).substr(23, 20), menuTitle);
    EXPECT_FALSE(t.app.trapOn);
    if (atMenu) atMenu();
  });
  t.terminal.type("P" + answers(true, PaperKind::standard));
}

TEST(PrinterFailure, DuringCouponTwoTheErrorDisplayThenANewRunFromCouponOne) {
  const std::string full = wholeRun();
  // Coupon 2 begins after coupon 1's cutting line and the blank line below it.
  const size_t coupon2 = full.find(cuttingLine) + 79 + 2 + 3;
  const size_t coupon3 = full.find(cuttingLine, coupon2) + 79 + 2 + 3;
  const size_t payment2 = full.find(" 2 OF 3 ");
  ASSERT_LT(coupon2, payment2);
  ASSERT_LT(payment2, coupon3);
  struct Case {
    PrinterStatus status;
    std::string message;
    size_t failAt;
  };
  const Case cases[] = {
      {PrinterStatus::outOfPaper, "Printer Not Ready. [ENTER] for menu",
       payment2 + 2},                                                         // the digit
      {PrinterStatus::timeOut, "Device Timeout. [ENTER] for menu", coupon2},  // its first byte
      {PrinterStatus::ioError, "Error No. 57  has occured. [ENTER] for menu.",
       coupon3 - 1},  // its last
  };
  for (const Case& c : cases) {
    test::TestApp t;
    t.useDeliveredSetup();
    t.app.booklet = sampleBooklet(3);
    t.port.failAt = c.failAt;
    t.port.failWith = c.status;
    scriptFailureAndRetry(t, c.message, [&] { EXPECT_FALSE(t.port.jobOpen); });
    EXPECT_EQ(t.run(printBooklet), -1);  // the keys ran out in the edit screen after the new run
    EXPECT_EQ(t.port.paper, full.substr(0, c.failAt) + full) << c.message;
    EXPECT_EQ(t.app.booklet, sampleBooklet(3));
    EXPECT_FALSE(t.port.jobOpen);
  }
}

// Everything the FIFO holds now, waiting up to two seconds for the first
// bytes; `ended` tells whether the writer had closed its end.
std::string drain(int fd, bool* ended = nullptr) {
  std::string bytes;
  char buffer[4096];
  pollfd ready{fd, POLLIN, 0};
  ::poll(&ready, 1, 2000);
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (ended) *ended = n == 0;
    return bytes;
  }
}

test::TestApp::PortMaker fifoPrinter() {
  return [](const test::TempDir& dir) -> std::unique_ptr<PrinterPort> {
    if (mkfifo(dir.file("LPT1").c_str(), 0600) != 0) ADD_FAILURE() << "no FIFO";
    return std::make_unique<LptPort>(dir.file("LPT1"), 2);
  };
}

// A spooler that goes away after coupon 1: coupon 2 is refused with 57.
TEST(PrinterFailure, AFifoWhoseReaderClosesIsAnInputOutputError) {
  test::TestApp t(fifoPrinter());
  t.useDeliveredSetup();
  t.app.booklet = sampleBooklet(3);
  const std::string fifo = t.dir.file("LPT1");
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string firstJob;
  t.terminal.onPoll = [&](int look) {
    if (look != 2) return;  // before coupon 2, coupon 1 is in the FIFO
    firstJob = drain(reader);
    close(reader);
  };
  int second = -1;
  scriptFailureAndRetry(t, "Error No. 57  has occured. [ENTER] for menu.", [&] {
    second = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // the spooler is back for the new run
  });
  EXPECT_EQ(t.run(printBooklet), -1);
  ASSERT_GE(second, 0);
  bool ended = false;
  const std::string full = wholeRun();
  EXPECT_EQ(drain(second, &ended), full);
  EXPECT_TRUE(ended) << "the new run's job was not closed";
  close(second);
  EXPECT_EQ(full.substr(0, firstJob.size()), firstJob);
  EXPECT_NE(firstJob.find(" 1 OF 3 "), std::string::npos);
  EXPECT_EQ(firstJob.find(" 2 OF 3 "), std::string::npos);
  EXPECT_EQ(t.app.booklet, sampleBooklet(3));
}

// No spooler at all: the time-out; once a spooler reads, the run prints whole.
TEST(PrinterFailure, AFifoWithoutAReaderIsADeviceTimeout) {
  test::TestApp t(fifoPrinter());
  t.useDeliveredSetup();
  t.app.booklet = sampleBooklet(3);
  const std::string fifo = t.dir.file("LPT1");
  int reader = -1;
  scriptFailureAndRetry(t, "Device Timeout. [ENTER] for menu",
                        [&] { reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK); });
  EXPECT_EQ(t.run(printBooklet), -1);
  ASSERT_GE(reader, 0);
  bool ended = false;
  EXPECT_EQ(drain(reader, &ended), wholeRun());
  EXPECT_TRUE(ended);
  close(reader);
}

}  // namespace
}  // namespace kestrano
