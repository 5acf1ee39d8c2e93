#include "platform/lpt_port.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "console/device_error.hpp"
#include "paper/printer_stream.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

using test::TempDir;

int codeOfJob(PrinterStream& stream, std::string_view text) {
  try {
    stream.printText(text);
    stream.endLine();
    stream.endJob();
  } catch (const DeviceError& e) {
    return e.code;
  }
  return 0;
}

TEST(LptPort, ARegularFileIsCreatedThenAppendedTo) {
  TempDir dir;
  LptPort port(dir.file("LPT1"));
  PrinterStream stream(port);
  EXPECT_EQ(codeOfJob(stream, "first"), 0);
  EXPECT_EQ(codeOfJob(stream, "second"), 0);
  EXPECT_EQ(dir.read("LPT1"), "first\r\nsecond\r\n");
}

TEST(LptPort, ALinkIsFollowedToItsDevice) {
  TempDir dir;
  ASSERT_EQ(symlink("/dev/full", dir.file("LPT1").c_str()), 0);
  LptPort port(dir.file("LPT1"));
  PrinterStream stream(port);
  EXPECT_EQ(codeOfJob(stream, "no paper"), 27);  // a full device: ENOSPC, out of paper
  ASSERT_EQ(unlink(dir.file("LPT1").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.file("LPT1").c_str()), 0);
  EXPECT_EQ(codeOfJob(stream, "into the void"), 0);
  ASSERT_EQ(unlink(dir.file("LPT1").c_str()), 0);
  ASSERT_EQ(symlink(dir.file("no-such-printer").c_str(), dir.file("LPT1").c_str()), 0);
  EXPECT_EQ(codeOfJob(stream, "nobody"), 24);  // a link to a missing device: time-out
}

TEST(LptPort, AFifoWithoutAReaderIsATimeOut) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("LPT1").c_str(), 0600), 0);
  LptPort port(dir.file("LPT1"));
  PrinterStream stream(port);
  EXPECT_EQ(codeOfJob(stream, "anyone?"), 24);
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
  EXPECT_EQ(codeOfJob(stream, "job one"), 0);
  char buffer[64] = {};
  ASSERT_EQ(read(reader, buffer, sizeof buffer), 9);
  EXPECT_EQ(std::string(buffer, 9), "job one\r\n");
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 0);  // the job ended: end of file for the spooler

  // The reader goes away in the middle of a job: the next block fails with 57.
  stream.printText("start");
  stream.flush();
  close(reader);
  EXPECT_EQ(codeOfJob(stream, "more"), 57);
}

// A file is handed whole blocks, a device or a FIFO each coupon: known from
// the job's open. Until then, and after the job, the port asks for the bytes.
TEST(LptPort, OnlyADeviceOrAFifoPrintsAsItGoes) {
  TempDir dir;
  dir.write("existing", "old ");
  ASSERT_EQ(symlink(dir.file("existing").c_str(), dir.file("to-file").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", dir.file("to-device").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  const int spooler = open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(spooler, 0);
  const std::pair<const char*, bool> cases[] = {
      {"missing", false},  // created as a regular file
      {"existing", false},
      {"to-file", false},
      {"to-device", true},
      {"fifo", true},
  };
  for (auto [name, asItGoes] : cases) {
    LptPort port(dir.file(name));
    EXPECT_TRUE(port.printsAsItGoes()) << name << " before the job's first byte";
    const std::uint8_t byte = 'x';
    ASSERT_EQ(port.send(&byte, 1).status, PrinterStatus::taken) << name;
    EXPECT_EQ(port.printsAsItGoes(), asItGoes) << name;
    port.endJob();
    EXPECT_TRUE(port.printsAsItGoes()) << name << " after the job";
  }
  close(spooler);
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
  EXPECT_EQ(codeOfJob(stream, lots), 24);
  close(reader);
}

}  // namespace
}  // namespace kestrano
