// A port made at its first job: nothing is made before a job starts, one
// port serves every later job, and a port that cannot be made refuses the
// job's first byte with its reason and is tried again at the next job.

#include "destinations/port_at_first_job.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/fakes.hpp"

namespace kestrano {
namespace {

struct Maker {
  int made = 0;
  int failuresLeft = 0;
  test::CapturePort* last = nullptr;
  std::unique_ptr<PrinterPort> operator()() {
    if (failuresLeft > 0) {
      --failuresLeft;
      throw std::runtime_error("the drawing module is not there (/x/kestrano-drawing.so)");
    }
    ++made;
    auto port = std::make_unique<test::CapturePort>();
    port->printHead = false;
    port->asItGoes = false;
    last = port.get();
    return port;
  }
};

const std::uint8_t bytes[] = {'A', 'B', '\r', '\n'};

TEST(PortAtFirstJob, IsMadeAtTheFirstJobAndServesEveryLaterOne) {
  Maker maker;
  PortAtFirstJob port([&maker] { return maker(); });
  EXPECT_FALSE(port.hasPrintHead());
  EXPECT_FALSE(port.printsAsItGoes());
  EXPECT_EQ(maker.made, 0);
  for (const char* account : {"A-1", "A-2"}) {
    port.startJob({PaperKind::standard, "NAME", account});
    EXPECT_EQ(port.send(bytes, sizeof bytes).status, PrinterStatus::taken);
    EXPECT_EQ(port.endJob().status, PrinterStatus::taken);
  }
  EXPECT_EQ(maker.made, 1);
  ASSERT_NE(maker.last, nullptr);
  EXPECT_EQ(port.couponPages(), nullptr);  // the capture port's: it draws no pages
  EXPECT_EQ(maker.last->paper, "AB\r\nAB\r\n");
  ASSERT_EQ(maker.last->tickets.size(), 2u);
  EXPECT_EQ(maker.last->tickets[1].account, "A-2");
}

// A print run asks for the port's pages before its job starts, to check its
// coupons against them: that makes the port.
TEST(PortAtFirstJob, IsMadeWhenARunAsksForItsPages) {
  Maker maker;
  PortAtFirstJob port([&maker] { return maker(); });
  EXPECT_EQ(port.couponPages(), nullptr);
  EXPECT_EQ(maker.made, 1);
  port.startJob({});
  EXPECT_EQ(maker.made, 1);
}

TEST(PortAtFirstJob, APortThatCannotBeMadeRefusesTheJobWithItsReasonAndIsTriedAgain) {
  Maker maker;
  maker.failuresLeft = 1;
  PortAtFirstJob port([&maker] { return maker(); });
  port.startJob({});
  const PortResult refused = port.send(bytes, sizeof bytes);
  EXPECT_EQ(refused.status, PrinterStatus::ioError);
  EXPECT_EQ(refused.taken, 0u);
  EXPECT_EQ(refused.detail, "the drawing module is not there (/x/kestrano-drawing.so)");
  EXPECT_EQ(port.endJob().status, PrinterStatus::ioError);
  port.abandonJob(JobEnd::failed);

  port.startJob({});
  EXPECT_EQ(port.send(bytes, sizeof bytes).status, PrinterStatus::taken);
  EXPECT_EQ(port.endJob().status, PrinterStatus::taken);
  EXPECT_EQ(maker.made, 1);
}

}  // namespace
}  // namespace kestrano
