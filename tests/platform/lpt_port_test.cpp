#include "platform/lpt_port.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "paper/printer_stream.hpp"
#include "support/error_code.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

using test::errorCodeOf;
using test::TempDir;

// A whole job of one line.
void printJob(PrinterStream& stream, std::string_view text) {
  stream.printText(text);
  stream.endLine();
  stream.endJob();
}

TEST(LptPort, ARegularFileIsCreatedThenAppendedTo) {
  TempDir dir;
  LptPort port(dir.file("LPT1"));
  PrinterStream stream(port);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "first"); }), 0);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "second"); }), 0);
  EXPECT_EQ(dir.read("LPT1"), "first\r\nsecond\r\n");
}

TEST(LptPort, ALinkIsFollowedToItsDevice) {
  TempDir dir;
  ASSERT_EQ(symlink("/dev/full", dir.file("LPT1").c_str()), 0);
  LptPort port(dir.file("LPT1"));
  PrinterStream stream(port);
  // A full device: ENOSPC, out of paper.
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "no paper"); }), 27);
  ASSERT_EQ(unlink(dir.file("LPT1").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.file("LPT1").c_str()), 0);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "into the void"); }), 0);
  ASSERT_EQ(unlink(dir.file("LPT1").c_str()), 0);
  ASSERT_EQ(symlink(dir.file("no-such-printer").c_str(), dir.file("LPT1").c_str()), 0);
  // A link to a missing device: time-out.
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "nobody"); }), 24);
}

TEST(LptPort, AFifoWithoutAReaderIsATimeOut) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("LPT1").c_str(), 0600), 0);
  LptPort port(dir.file("LPT1"));
  PrinterStream stream(port);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "anyone?"); }), 24);
}

TEST(LptPort, AFifoIsOneJobPerOpenAndAReaderThatGoesAwayIsAnIoError) {
  TempDir dir;
  const std::string fifo = dir.file("LPT1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A spooler that reads one job until the printer closes it.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  LptPort port(fifo);
  PrinterStream stream(port);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "job one"); }), 0);
  char buffer[64] = {};
  ASSERT_EQ(read(reader, buffer, sizeof buffer), 9);
  EXPECT_EQ(std::string(buffer, 9), "job one\r\n");
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 0);  // the job ended: end of file for the spooler

  // The reader goes away in the middle of a job: the next block fails with 57.
  stream.printText("start");
  stream.flush();
  close(reader);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "more"); }), 57);
}

TEST(LptPort, APrinterThatTakesNothingTimesOut) {
  TempDir dir;
  const std::string fifo = dir.file("LPT1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // reads nothing
  ASSERT_GE(reader, 0);
  LptPort port(fifo, 1);  // a one-second time-out for the test
  PrinterStream stream(port);
  const std::string lots(1 << 20, 'x');  // more than the pipe holds
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, lots); }), 24);
  close(reader);
}

}  // namespace
}  // namespace kestrano
