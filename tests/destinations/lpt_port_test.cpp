#include "destinations/lpt_port.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "paper/printer_stream.hpp"
#include "rules/device_error.hpp"
#include "support/error_code.hpp"
#include "support/fakes.hpp"
#include "support/own_mount.hpp"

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

// LPT1 as a FIFO whose reader is there but reads nothing: a printer that
// takes no byte.
struct SilentFifo {
  SilentFifo() {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader, 0);
  }
  ~SilentFifo() { close(reader); }
  SilentFifo(const SilentFifo&) = delete;
  SilentFifo& operator=(const SilentFifo&) = delete;

  TempDir dir;
  std::string path = dir.file("LPT1");
  int reader = -1;
};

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
  LptPort port(dir.file("LPT1"), 1);  // a one-second time-out for the test
  PrinterStream stream(port);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "anyone?"); }), 24);
}

// An LPT1 that cannot be opened is named, with what is wrong with it.
TEST(LptPort, AnOpenThatFailsNamesThePrinterAndWhy) {
  TempDir dir;
  const std::string path = dir.file("LPT1");
  struct Case {
    std::function<void()> make;
    int code;
    std::string detail;
  };
  const std::string missing = dir.file("usb-lp9");
  const Case cases[] = {
      {[&] { std::filesystem::create_directory(path); }, 57, path + " is a folder"},
      {[&] { std::filesystem::create_symlink(missing, path); }, 24,
       path + " leads to " + missing + ", which is not there"},
      {[&] { mkfifo(path.c_str(), 0600); }, 24, "no program reads the FIFO " + path},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(path);
    c.make();
    LptPort port(path, 1);
    PrinterStream stream(port);
    DeviceError failure{0};
    try {
      printJob(stream, "anyone?");
    } catch (const DeviceError& error) {
      failure = error;
    }
    EXPECT_EQ(failure.code, c.code) << c.detail;
    EXPECT_EQ(failure.detail, c.detail);
  }

  test::OwnMount own;
  if (!own.mounted || !own.readOnly()) GTEST_SKIP() << test::mountSkip;
  LptPort port(own.point + "/LPT1");
  PrinterStream stream(port);
  try {
    printJob(stream, "anyone?");
    ADD_FAILURE() << "a read-only disk took the job";
  } catch (const DeviceError& error) {
    EXPECT_EQ(error.code, 57);
    EXPECT_EQ(error.detail, own.point + "/LPT1 is on a read-only disk");
  }
}

// A spooler's reader: reads one job, from its open to the end of the file.
std::string readOneJob(const std::string& fifo) {
  const int fd = open(fifo.c_str(), O_RDONLY);
  std::string job;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    job.append(buffer, static_cast<size_t>(n));
  close(fd);
  return job;
}

TEST(LptPort, AFifoIsOneJobPerOpenAndAReaderThatGoesAwayIsAnIoError) {
  TempDir dir;
  const std::string fifo = dir.file("LPT1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  LptPort port(fifo, 1);
  PrinterStream stream(port);
  {
    std::string job;
    std::thread spooler([&] { job = readOneJob(fifo); });
    EXPECT_EQ(errorCodeOf([&] { printJob(stream, "job one"); }), 0);
    spooler.join();
    EXPECT_EQ(job, "job one\r\n");  // the job ended: end of file for the spooler
  }
  // The reader goes away in the middle of a job: the next block fails with 57.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  stream.printText("start");
  stream.flush();
  close(reader);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "more"); }), 57);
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
  // clang-format off
  const std::pair<const char*, bool> cases[] = {
      {"missing", false},  // created as a regular file
      {"existing", false},
      {"to-file", false},
      {"to-device", true},
      {"fifo", true},
  };
  // clang-format on
  for (auto [name, asItGoes] : cases) {
    LptPort port(dir.file(name));
    EXPECT_TRUE(port.printsAsItGoes()) << name << " before the job's first byte";
    const std::uint8_t byte = 'x';
    ASSERT_EQ(port.send(&byte, 1).status, PrinterStatus::taken) << name;
    EXPECT_EQ(port.printsAsItGoes(), asItGoes) << name;
    char taken = 0;  // the spooler reads the job, so that its end is not waited for
    if (std::string_view(name) == "fifo") {
      EXPECT_EQ(read(spooler, &taken, 1), 1);
    }
    port.endJob();
    EXPECT_TRUE(port.printsAsItGoes()) << name << " after the job";
  }
  close(spooler);
}

TEST(LptPort, APrinterThatTakesNothingTimesOut) {
  SilentFifo fifo;
  ASSERT_GE(fifo.reader, 0);
  LptPort port(fifo.path, 1);  // a one-second time-out for the test
  PrinterStream stream(port);
  const std::string lots(1 << 20, 'x');  // more than the pipe holds
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, lots); }), 24);
}

// Bytes on their way to a printer that prints as it goes are never cut by
// the key: only a printer that takes nothing for the time-out ends the job.
TEST(LptPort, AKeyNeverCutsWhatAPrinterIsTaking) {
  SilentFifo fifo;
  ASSERT_GE(fifo.reader, 0);
  LptPort port(fifo.path, 1);  // a one-second time-out for the test
  int asked = 0;
  port.onWait([&asked] { return ++asked > 0; });  // a key is down all along
  PrinterStream stream(port);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, std::string(1 << 20, 'x')); }), 24);
  EXPECT_EQ(asked, 0);
}

// A job that waits for a regular file held by another program's job answers
// the key at once, and leaves the file as it was.
TEST(LptPort, AKeyStopsTheWaitForARegularFileAtOnce) {
  TempDir dir;
  const std::string lpt = dir.file("LPT1");
  LptPort holder(lpt);
  PrinterStream holding(holder);
  holding.printText("held");
  holding.flush();
  LptPort waiting(lpt);  // the full ten seconds: the key must not wait for them
  std::chrono::steady_clock::time_point pressed{};
  waiting.onWait([&] {
    if (pressed == std::chrono::steady_clock::time_point{})
      pressed = std::chrono::steady_clock::now();
    return true;
  });
  PrinterStream stream(waiting);
  stream.startJob({});
  EXPECT_THROW(printJob(stream, "waits"), PrintStopped);
  const auto answered = std::chrono::steady_clock::now() - pressed;
  EXPECT_LT(answered, std::chrono::milliseconds(200));
  EXPECT_EQ(stream.lastJob().end, JobEnd::stopped);
  holding.endJob();
  EXPECT_EQ(dir.read("LPT1"), "held");

  // A paper advance is not stopped: it waits for the printer, then moves the paper.
  LptPort advancing(lpt, 1);
  advancing.onWait([] { return true; });
  PrinterStream advance(advancing);
  advance.startJob({PaperKind::standard, {}, {}, true});
  EXPECT_EQ(errorCodeOf([&] { printJob(advance, "advanced"); }), 0);
  EXPECT_EQ(dir.read("LPT1"),
            "held"
            "advanced\r\n");
}

// A regular file holds each job whole or not at all: a job stopped or failed
// part-way is cut back to where it began, and the next one follows the last whole one.
TEST(LptPort, ARegularFileKeepsNothingOfAJobThatDidNotFinish) {
  for (const JobEnd why : {JobEnd::stopped, JobEnd::failed}) {
    TempDir dir;
    LptPort port(dir.file("LPT1"));
    PrinterStream stream(port);
    printJob(stream, "earlier job");
    stream.startJob({});
    for (int i = 0; i < 20000; ++i) {
      stream.printText(std::string(60, 'x'));
      stream.endLine();
    }
    stream.flush();
    ASSERT_GT(std::filesystem::file_size(dir.file("LPT1")), 1000000u);
    stream.abandonJob(why);
    EXPECT_EQ(dir.read("LPT1"), "earlier job\r\n");
    printJob(stream, "next job");
    EXPECT_EQ(dir.read("LPT1"), "earlier job\r\nnext job\r\n");
  }
}

// On a full disk the job that did not fit is gone whole, the jobs before it
// stay, and the error says the disk is full (not out of paper) and where.
TEST(LptPort, AFullDiskSaysSoAndLeavesTheJobsBeforeItWhole) {
  test::OwnMount own("size=128k");
  if (!own.mounted) GTEST_SKIP() << test::mountSkip;
  const std::string file = own.point + "/LPT1";
  LptPort port(file);
  PrinterStream stream(port);
  printJob(stream, "first booklet");
  const std::string line(70, 'X');
  int code = 0;
  try {
    for (int i = 0; i < 10000; ++i) stream.printText(line), stream.endLine();
    stream.endJob();
  } catch (const DeviceError& error) {
    code = error.code;
    EXPECT_NE(error.detail.find("No space left"), std::string::npos) << error.detail;
    EXPECT_NE(error.detail.find(file), std::string::npos) << error.detail;
  }
  EXPECT_EQ(code, errorCode::diskFull);
  EXPECT_EQ(test::readFile(file), "first booklet\r\n");
}

// A regular file's job counts as printed only once it is on the disk: a job
// the disk fails to write back is a failure and is cut back, as are the jobs
// held back with it; the jobs made durable before them stay.
TEST(LptPort, AJobTheDiskCannotKeepIsNotPrinted) {
  for (const bool held : {false, true}) {
    test::WriteBackFailingDisk disk;
    if (!disk.mounted) GTEST_SKIP() << test::loopSkip;
    const std::string file = disk.point + "/LPT1";
    LptPort port(file);
    PrinterStream stream(port);
    printJob(stream, "first booklet");  // the disk has room for that much
    if (held) stream.holdFinishedJobs();
    int code = 0;
    try {
      for (int job = 0; job < 2; ++job) {  // more than the disk under the file system holds
        stream.startJob({});
        for (int i = 0; i < 60000; ++i) stream.printText(std::string(78, 'x')), stream.endLine();
        stream.endJob();
      }
    } catch (const DeviceError& error) {
      code = error.code;
      EXPECT_NE(error.detail.find(file), std::string::npos) << error.detail;
      EXPECT_EQ(stream.lastJob().remains, "");
    }
    if (held) {
      EXPECT_EQ(code, 0) << "a job held back ends whole";
      ASSERT_EQ(stream.jobsHeld(), 2);
      const HeldDelivery delivery = stream.deliverHeld();
      EXPECT_EQ(delivery.delivered, 0);
      EXPECT_EQ(delivery.givenUp, 2);
      code = errorCodeOf(delivery.refusal);
    }
    EXPECT_TRUE(code == errorCode::diskFull || code == errorCode::diskMediaError)
        << "held " << held << ": " << code;
    const std::string left = test::readFile(file);
    EXPECT_TRUE(left == "first booklet\r\n") << "held " << held << ": " << left.size() << " bytes";
  }
}

// Jobs held back stay in the file, which the batch holds all along, so that
// no other program's job comes between them: set on their way, they are
// delivered at the next call, or at the delivery of all.
TEST(LptPort, HeldJobsAreDeliveredTogether) {
  TempDir dir;
  LptPort port(dir.file("LPT1"));
  PrinterStream stream(port);
  stream.holdFinishedJobs();
  printJob(stream, "one");
  printJob(stream, "two");
  HeldDelivery done = stream.deliverHeldLater();
  EXPECT_EQ(done.delivered, 0);
  EXPECT_EQ(stream.jobsHeld(), 2);
  LptPort other(dir.file("LPT1"), 1);  // a one-second time-out for the test
  PrinterStream otherStream(other);
  EXPECT_EQ(errorCodeOf([&] { printJob(otherStream, "other"); }), 24);
  printJob(stream, "three");
  done = stream.deliverHeldLater();
  EXPECT_EQ(done.delivered, 2);
  EXPECT_EQ(stream.jobsHeld(), 1);
  done = stream.deliverHeld();
  EXPECT_EQ(done.delivered, 1);
  EXPECT_EQ(done.givenUp, 0);
  EXPECT_EQ(stream.jobsHeld(), 0);
  EXPECT_EQ(errorCodeOf([&] { printJob(otherStream, "other"); }), 0);  // the file is let go
  EXPECT_EQ(dir.read("LPT1"), "one\r\ntwo\r\nthree\r\nother\r\n");
}

// A file that may only grow cannot be cut back: what stays of the job given up is said.
TEST(LptPort, AJobThatCannotBeCutBackSaysWhatStays) {
  TempDir dir;
  const std::string file = dir.file("LPT1");
  LptPort port(file);
  PrinterStream stream(port);
  printJob(stream, "earlier job");
  const test::AppendOnly appendOnly(file);
  if (!appendOnly.made) GTEST_SKIP() << test::appendOnlySkip;
  stream.startJob({});
  stream.printText("half");
  stream.endLine();
  stream.flush();
  const JobResult job = stream.abandonJob(JobEnd::failed);
  EXPECT_NE(job.remains.find("stays at the end of " + file + ": it could not be cut back"),
            std::string::npos)
      << job.remains;
  EXPECT_EQ(dir.read("LPT1"), "earlier job\r\nhalf\r\n");
  // Nothing stays of a job given up before its first byte.
  stream.startJob({});
  EXPECT_EQ(stream.abandonJob(JobEnd::failed).remains, "");
}

TEST(LptPort, AFileReachedThroughALinkIsAppendedTo) {
  TempDir dir;
  dir.write("paper.prn", "earlier job\r\n");
  ASSERT_EQ(symlink(dir.file("paper.prn").c_str(), dir.file("LPT1").c_str()), 0);
  LptPort port(dir.file("LPT1"));
  PrinterStream stream(port);
  EXPECT_EQ(errorCodeOf([&] { printJob(stream, "next job"); }), 0);
  EXPECT_EQ(dir.read("paper.prn"), "earlier job\r\nnext job\r\n");
}

// A job of `lines` lines of one letter, as the paper shows it.
std::string paperOf(char letter, int lines) {
  std::string paper;
  for (int i = 0; i < lines; ++i) paper += std::string(60, letter) + "\r\n";
  return paper;
}

// Prints that job, handing each line over as a print run hands over coupons.
int printLines(PrinterStream& stream, char letter, int lines) {
  try {
    for (int i = 0; i < lines; ++i) {
      stream.printText(std::string(60, letter));
      stream.endLine();
      stream.flush();
    }
    stream.endJob();
  } catch (const DeviceError& e) {
    return e.code;
  }
  return 0;
}

// Two programs' jobs into one printer: each holds the printer for its whole
// job, so the second follows the first whole. A job that cannot get the
// printer within the time-out is 24.
TEST(LptPort, JobsAtOnceFollowOneAnotherWhole) {
  TempDir dir;
  const std::string lpt = dir.file("LPT1");
  LptPort first(lpt), second(lpt);
  PrinterStream one(first), two(second);
  one.printText("A");
  one.endLine();
  one.flush();  // the first job holds the printer now
  int secondCode = -1;
  std::thread other([&] { secondCode = printLines(two, 'b', 3000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(printLines(one, 'a', 3000), 0);
  other.join();
  EXPECT_EQ(secondCode, 0);
  EXPECT_TRUE(dir.read("LPT1") == "A\r\n" + paperOf('a', 3000) + paperOf('b', 3000));

  LptPort holder(lpt), impatient(lpt, 1);
  PrinterStream holding(holder), waiting(impatient);
  holding.printText("held");
  holding.flush();
  EXPECT_EQ(errorCodeOf([&] { printJob(waiting, "too late"); }), 24);
  holding.endJob();
}

TEST(LptPort, JobsAtOnceIntoAFifoReachTheSpoolerAsJobsOfTheirOwn) {
  TempDir dir;
  const std::string fifo = dir.file("LPT1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> jobs;
  std::thread spooler([&] {
    for (int i = 0; i < 2; ++i) jobs.push_back(readOneJob(fifo));
  });
  int codes[2] = {-1, -1};
  auto program = [&](int i, char letter) {
    LptPort port(fifo);
    PrinterStream stream(port);
    codes[i] = printLines(stream, letter, 3000);
  };
  std::thread first(program, 0, 'a'), second(program, 1, 'b');
  first.join();
  second.join();
  spooler.join();
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 0);
  ASSERT_EQ(jobs.size(), 2u);
  std::sort(jobs.begin(), jobs.end());
  EXPECT_TRUE(jobs[0] == paperOf('a', 3000)) << jobs[0].size();
  EXPECT_TRUE(jobs[1] == paperOf('b', 3000)) << jobs[1].size();
}

}  // namespace
}  // namespace kestrano
