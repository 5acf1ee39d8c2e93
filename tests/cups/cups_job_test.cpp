/*
 * Runs print jobs against a private CUPS scheduler and checks what reaches the printer, what the
 * scheduler lists and what the user is told. A job takes its document in pieces, and finish()
 * submits it and waits for the scheduler's answers; its outcome, message and job number are then
 * compared with what lpstat and the receiving end show. Later tests put a proxy in between, pause
 * or kill the scheduler, limit the disk or press a stop key, and look for jobs left behind. A
 * scheduler paused or stopped in a test is not resumed, so table cases that do so come last.
 */
#include "cups/cups_job.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <regex>

#include "cups/cups_queue.hpp"
#include "rules/device_error.hpp"
#include "support/fakes.hpp"
#include "support/private_cups.hpp"

namespace kestrano {
namespace {

using namespace std::chrono_literals;
using test::PrivateCups;
using test::waitUntil;

// A one-page PDF of that size with a line on it; the cross-reference table is
// computed, so readers take it as it is.
std::string onePagePdf(double width, double height) {
  // A letter page gives "[0 0 612.00 792.00]", 19 characters, so the buffer has ample room.
  char box[64];
  std::snprintf(box, sizeof box, "[0 0 %.2f %.2f]", width, height);
  const std::string content = "36 36 m 200 100 l S\n";
  const std::vector<std::string> objects{
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      std::string("<< /Type /Page /Parent 2 0 R /MediaBox ") + box +
          " /Resources << >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
  };
  // The four bytes above 127 in the second line are the customary sign to programs that the file
  // holds binary data.
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is added, so it points at the object's number. The
    // first object begins at 15: 9 bytes of version line and 6 of the binary comment.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  // Entry 0 is the head of the free list that the format demands, so four objects make a table of
  // five entries.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    // An entry must be exactly 20 bytes, counting the space before the line feed, because readers
    // find entry n by multiplying. With the closing zero it takes 21 of the 24.
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// Hands the document over in pieces of `piece` bytes, as a print run would.
CupsOutcome writeInPieces(CupsJob& job, const std::string& bytes, size_t piece) {
  // The last piece is whatever remains, and the first outcome other than done ends the writing and
  // is returned. An empty document makes no call and counts as done.
  for (size_t at = 0; at < bytes.size(); at += piece) {
    const size_t n = std::min(piece, bytes.size() - at);
    const CupsOutcome outcome =
        job.write(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n);
    if (outcome != CupsOutcome::done) return outcome;
  }
  return CupsOutcome::done;
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv, which may overwrite or release the text that getenv
    // points to.
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // A variable that was not set before is removed again; setting it to an empty text would be a
  // different state for whoever reads it.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Gives each test its own scheduler with the queues "coupons" and "refusing", so job numbers and
// received documents start afresh and one test's paused or killed scheduler does not touch the
// next.
class CupsJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cups_ = std::make_unique<PrivateCups>(std::vector<std::string>{"coupons", "refusing"});
    ASSERT_TRUE(cups_->ready()) << cups_->failure();
    settings_.server = cups_->socket();
    // The connection's limit is in milliseconds and the answer's in seconds. Both are short so
    // that the tests of a silent scheduler end soon.
    settings_.connectMs = 2000;
    settings_.answerSeconds = 2;
  }

  // The job's attributes once the scheduler calls it completed.
  CupsJobInfo completedJob(int id) const {
    // The last attributes read are returned even when ten seconds pass without completion, so a
    // caller that depends on the state has to check it.
    CupsJobInfo info;
    waitUntil([&] { return (info = findCupsJob(id, settings_)).state == CupsJobState::completed; },
              10s);
    return info;
  }

  // Lists finished jobs as well as waiting ones, so an empty text means that the scheduler took no
  // job at all.
  std::string jobList() const { return cups_->tool("lpstat", "-W all -o"); }

  std::unique_ptr<PrivateCups> cups_;
  CupsSettings settings_;
};

// The page size has to survive as a media name, and the file as bytes: the received copy is
// compared whole, and the attributes are read back from the scheduler rather than from the job.
TEST_F(CupsJobTest, APdfArrivesByteForByteWithItsTitleAndMedia) {
  struct Case {
    double width, height;
    const char* media;
  };
  const Case cases[] = {
      {612, 792, "na_letter_8.5x11in"},
      {595.28, 841.89, "iso_a4_210x297mm"},
      {612, 252, "custom_8.5x3.5in_8.5x3.5in"},  // one 21-line form
  };
  // Received documents pile up over the cases, so case n waits for n of them and looks at the
  // last.
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.media);
    const std::string media = mediaForPageSize(c.width, c.height);
    EXPECT_EQ(media, c.media);
    const std::string pdf = onePagePdf(c.width, c.height);
    const std::string title = std::string("BOOKLET ") + c.media;
    CupsJob job("coupons", title, CupsFormat::pdf, pdfJobOptions(media), settings_);
    ASSERT_EQ(writeInPieces(job, pdf, 100), CupsOutcome::done) << job.message();
    ASSERT_EQ(job.finish(), CupsOutcome::done) << job.message();
    ASSERT_GT(job.jobId(), 0);
    EXPECT_EQ(job.queue(), "coupons");

    const auto received = cups_->waitForReceived(++sent, 10s);
    ASSERT_EQ(received.size(), sent);
    EXPECT_EQ(received.back(), pdf);

    const CupsJobInfo info = completedJob(job.jobId());
    EXPECT_EQ(info.state, CupsJobState::completed) << info.message;
    EXPECT_EQ(info.title, title);
    EXPECT_EQ(info.queue, "coupons");
    EXPECT_EQ(info.attribute("media"), media);
    EXPECT_EQ(info.attribute("print-scaling"), "none");
    EXPECT_EQ(info.attribute("document-format-supplied"), "application/pdf");
    // The space after the number keeps job 1 from being found in "coupons-12".
    EXPECT_NE(cups_->tool("lpstat", "-W completed -o coupons")
                  .find("coupons-" + std::to_string(job.jobId()) + " "),
              std::string::npos);
  }
}

TEST_F(CupsJobTest, ARawJobCarriesEveryByteValueUnchanged) {
  // Every byte value, over several of the blocks the document is sent in.
  std::string bytes;
  // Each round starts one value later than the one before, so neighbouring rows of 256 differ and
  // a lost or swapped stretch shows. The whole is 1500 times 256, or 384,000 bytes.
  for (int round = 0; round < 1500; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b + round) & 0xFF);
  CupsJob job("coupons", "RAW BOOKLET", CupsFormat::raw, {}, settings_);
  // Pieces of 999 bytes do not line up with the rows of 256: there are 384 full pieces and a last
  // one of 384 bytes.
  ASSERT_EQ(writeInPieces(job, bytes, 999), CupsOutcome::done) << job.message();
  ASSERT_EQ(job.finish(), CupsOutcome::done) << job.message();

  const auto received = cups_->waitForReceived(1, 20s);
  ASSERT_EQ(received.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure prints two sizes instead of the whole document
  // twice.
  EXPECT_TRUE(received[0] == bytes) << "got " << received[0].size() << " bytes of " << bytes.size();
  const CupsJobInfo info = completedJob(job.jobId());
  EXPECT_EQ(info.title, "RAW BOOKLET");
  EXPECT_EQ(info.attribute("document-format-supplied"), "application/vnd.cups-raw");
}

// A job can be dropped by abandon() or by its destructor; both are tried before one that is kept,
// whose number then shows whether the scheduler ever heard of them.
TEST_F(CupsJobTest, AnAbandonedJobSubmitsNothing) {
  const std::string pdf = onePagePdf(612, 792);
  {
    CupsJob job("coupons", "GIVEN UP", CupsFormat::pdf, pdfJobOptions("na_letter_8.5x11in"),
                settings_);
    ASSERT_EQ(writeInPieces(job, pdf, 64), CupsOutcome::done);
    job.abandon();
    // finish() after abandon() must not submit what was already written, although the document was
    // complete.
    EXPECT_NE(job.finish(), CupsOutcome::done);
    EXPECT_EQ(job.jobId(), 0);
  }
  {
    CupsJob job("coupons", "LEFT HALF-WAY", CupsFormat::raw, {}, settings_);
    ASSERT_EQ(writeInPieces(job, pdf.substr(0, pdf.size() / 2), 64), CupsOutcome::done);
  }  // destroyed unfinished

  // The next job is the scheduler's first and the listener's only one.
  CupsJob job("coupons", "KEPT", CupsFormat::pdf, pdfJobOptions("na_letter_8.5x11in"), settings_);
  ASSERT_EQ(writeInPieces(job, pdf, 64), CupsOutcome::done);
  ASSERT_EQ(job.finish(), CupsOutcome::done) << job.message();
  EXPECT_EQ(job.jobId(), 1);
  const auto received = cups_->waitForReceived(1, 10s);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], pdf);
  EXPECT_EQ(completedJob(job.jobId()).title, "KEPT");
  const std::string jobs = jobList();
  EXPECT_NE(jobs.find("coupons-1 "), std::string::npos) << jobs;
  EXPECT_EQ(jobs.find("coupons-2"), std::string::npos) << jobs;
}

// A loopback port nobody listens on: bound, then let go without listening.
int closedLoopbackPort() {
  // Port 0 in the zeroed address lets the kernel pick a free port, and getsockname then reads
  // which one it was.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// Every kind of absence must give the same outcome, whether the connection is refused at once, the
// socket file is missing or a peer accepts and stays silent.
TEST_F(CupsJobTest, ASchedulerThatIsNotThereIsATimeOutSoon) {
  test::TempDir dir;
  struct Case {
    const char* what;
    std::string server;
    bool fromEnvironment;
    std::string queue = "coupons";
  };
  const std::string listener = "127.0.0.1:" + std::to_string(cups_->listenerPort());
  const std::string closed = "127.0.0.1:" + std::to_string(closedLoopbackPort());
  const Case cases[] = {
      {"no socket file", dir.file("cups.sock"), false},
      {"no socket file, named by CUPS_SERVER", dir.file("cups.sock"), true},
      {"nothing listening on the port", closed, false},
      {"a peer that takes the request and never answers", listener, false},
      {"a peer that never answers, asked for the default queue", listener, false, ""},
      {"a scheduler that was stopped", cups_->socket(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scheduler stays stopped from here on, which is why this case stands last in the table.
    if (c.server == cups_->socket()) {
      ASSERT_TRUE(cups_->stopScheduler());
    }
    // Declared inside the loop and before the job, so the variable is set for as long as the job
    // lives and is restored before the next case.
    std::optional<ScopedEnv> env;
    CupsSettings settings = settings_;
    settings.server = c.server;
    if (c.fromEnvironment) {
      env.emplace("CUPS_SERVER", c.server);
      // With no server in the settings, the one named by CUPS_SERVER has to be used.
      settings.server.clear();
    }
    const auto start = std::chrono::steady_clock::now();
    CupsJob job(c.queue, "NOBODY HOME", CupsFormat::pdf, pdfJobOptions("na_letter_8.5x11in"),
                settings);
    // Writing succeeds even with no scheduler, since the document is kept in a temporary file; the
    // absence shows only in finish().
    ASSERT_EQ(writeInPieces(job, onePagePdf(612, 792), 4096), CupsOutcome::done);
    EXPECT_EQ(job.finish(), CupsOutcome::timeOut);
    EXPECT_FALSE(job.message().empty());
    // Leaves room for the two seconds allowed for connecting and the two for an answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
    EXPECT_EQ(findCupsQueue(c.queue, settings).outcome, CupsOutcome::timeOut);
  }
}

// The user should read the scheduler's own reason, so the message must hold the queue, the server
// and the words CUPS gave, down to the text passed to cupsreject.
TEST_F(CupsJobTest, AQueueThatIsNotThereOrRefusesIsAnInputOutputErrorInCupsWords) {
  // The command prints nothing when it succeeds, so any output is a failure of the preparation.
  ASSERT_EQ(cups_->tool("cupsreject", "-r 'out of toner' refusing"), "");
  struct Case {
    const char* what;
    std::string queue;
    // Looking up a queue and printing to it are separate questions: a queue that refuses jobs is
    // still found, and only finish() meets the refusal.
    CupsOutcome lookup;
    std::vector<std::string> words;  // each in the message
  };
  const Case cases[] = {
      {"an unknown queue",
       "nosuchqueue",
       CupsOutcome::ioError,
       {"nosuchqueue", cups_->socket(), "does not exist"}},
      {"a queue that refuses jobs",
       "refusing",
       CupsOutcome::done,
       {"refusing", cups_->socket(), "not accepting jobs", "out of toner"}},
      {"no default destination",
       "",
       CupsOutcome::ioError,
       {"no default print queue", cups_->socket()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findCupsQueue(c.queue, settings_).outcome, c.lookup);
    CupsJob job(c.queue, "REFUSED", CupsFormat::raw, {}, settings_);
    ASSERT_EQ(writeInPieces(job, "one line\r\n", 4), CupsOutcome::done);
    EXPECT_EQ(job.finish(), CupsOutcome::ioError);
    for (const std::string& word : c.words)
      EXPECT_NE(job.message().find(word), std::string::npos) << job.message();
    EXPECT_EQ(job.jobId(), 0);
  }
  EXPECT_EQ(jobList(), "");
}

// Needs a scheduler of its own, started with a limit of one active job, so it does not use the
// fixture.
TEST(CupsJobLimits, ASchedulerWithTooManyActiveJobsRefusesInItsOwnWords) {
  PrivateCups cups({"coupons"}, 1);
  ASSERT_TRUE(cups.ready()) << cups.failure();
  CupsSettings settings;
  settings.server = cups.socket();
  settings.answerSeconds = 5;
  // One job that stays active: its queue holds it.
  ASSERT_EQ(cups.tool("cupsdisable", "coupons"), "");
  // A disabled queue still accepts jobs but does not print them, so the first job finishes well
  // here and goes on filling the only place.
  CupsJob first("coupons", "WAITING", CupsFormat::raw, {}, settings);
  ASSERT_EQ(writeInPieces(first, "first\f", 3), CupsOutcome::done);
  ASSERT_EQ(first.finish(), CupsOutcome::done) << first.message();

  CupsJob second("coupons", "ONE TOO MANY", CupsFormat::raw, {}, settings);
  ASSERT_EQ(writeInPieces(second, "second\f", 3), CupsOutcome::done);
  EXPECT_EQ(second.finish(), CupsOutcome::ioError);
  EXPECT_NE(second.message().find("Too many active jobs"), std::string::npos) << second.message();
  EXPECT_NE(second.message().find("coupons"), std::string::npos) << second.message();
  EXPECT_EQ(second.jobId(), 0);
}

// The limit is 255 bytes, not characters, and a cut inside a UTF-8 character would leave an
// invalid title.
TEST(CupsJobTitle, ALongTitleIsCutToTheSchedulersLimitOnACharacterBoundary) {
  struct Case {
    std::string title;
    std::string fitted;
  };
  // With 254 letters and a two-byte character the title has 256 bytes; cutting at 255 would keep
  // half of the character, so 254 remain. With 252 letters and a three-byte one it has exactly 255
  // and stays whole.
  const std::string a254(254, 'A');
  const std::string a255(255, 'A');
  const Case cases[] = {
      {"SHORT", "SHORT"},
      {a255, a255},
      {a255 + "B", a255},
      {a254 + "\xC3\xA9", a254},         // a two-byte character across the limit goes whole
      {a254 + "Z\xC3\xA9", a254 + "Z"},  // and one after it
      {std::string(253, 'A') + "\xE2\x94\x80", std::string(253, 'A')},  // a three-byte one
      {std::string(252, 'A') + "\xE2\x94\x80", std::string(252, 'A') + "\xE2\x94\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.size());
    EXPECT_EQ(fittedJobTitle(c.title), c.fitted);
  }
}

TEST_F(CupsJobTest, ATitleLongerThanTheSchedulerTakesArrivesCut) {
  // Each round adds 9 bytes, so the loop ends at 306. The cut at 255 falls after 28 rounds and
  // three bytes more, an É and a T, which is a character boundary.
  std::string title;
  while (title.size() < 300) title += "\xC3\x89TIENNE ";  // É: two bytes
  CupsJob job("coupons", title, CupsFormat::raw, {}, settings_);
  ASSERT_EQ(writeInPieces(job, "titled\f", 8), CupsOutcome::done);
  ASSERT_EQ(job.finish(), CupsOutcome::done) << job.message();
  const CupsJobInfo info = completedJob(job.jobId());
  EXPECT_EQ(info.title, fittedJobTitle(title));
  EXPECT_LE(info.title.size(), maxJobTitleBytes);
  // A lower bound as well, so that a title cut far too short does not pass.
  EXPECT_GT(info.title.size(), 250u);
}

TEST_F(CupsJobTest, AnEmptyQueueNameIsTheDefaultDestination) {
  // The scheduler starts without a default destination, as the refusal for an empty name in an
  // earlier test shows, so one is set first.
  cups_->tool("lpadmin", "-d coupons");
  const CupsQueue found = findCupsQueue("", settings_);
  EXPECT_EQ(found.outcome, CupsOutcome::done) << found.message;
  EXPECT_EQ(found.name, "coupons");

  CupsJob job("", "TO THE DEFAULT", CupsFormat::raw, {}, settings_);
  ASSERT_EQ(writeInPieces(job, "to the default\f", 5), CupsOutcome::done);
  ASSERT_EQ(job.finish(), CupsOutcome::done) << job.message();
  // The job reports the name it found, not the empty one it was given.
  EXPECT_EQ(job.queue(), "coupons");
  const auto received = cups_->waitForReceived(1, 10s);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], "to the default\f");
}

// Lowers the file size limit for one scope; a write past it fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the job
    // can report.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard limit
    // again. The limit holds for the whole process, so its scope should enclose nothing but the
    // writes under test.
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    // The limit goes back before the handler, so at no moment can a write past the lower limit
    // meet the default action.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

// The document goes to a temporary file first, so a disk error must come out of write(), stay with
// the job through finish() and keep the scheduler from hearing of it.
TEST_F(CupsJobTest, ATemporaryFileThatCannotBeWrittenIsTheDisksErrorAndSubmitsNothing) {
  const std::string big(256 * 1024, 'x');
  {
    SCOPED_TRACE("no temporary folder");
    test::TempDir dir;
    ScopedEnv tmp("TMPDIR", dir.file("missing"));
    CupsJob job("coupons", "NO FOLDER", CupsFormat::raw, {}, settings_);
    EXPECT_EQ(writeInPieces(job, big, 4096), CupsOutcome::fileError);
    EXPECT_EQ(job.finish(), CupsOutcome::fileError);
    EXPECT_NE(job.message().find("No such file"), std::string::npos) << job.message();
    EXPECT_NE(job.message().find(dir.file("missing")), std::string::npos) << job.message();
    EXPECT_EQ(job.fileCode(), errorCode::pathNotFound);  // not a full disk
  }
  {
    SCOPED_TRACE("the file cannot grow");
    // Made before the limit is lowered, so the job starts out well and fails only when its file
    // reaches 64 KiB of the 256 KiB written.
    CupsJob job("coupons", "TOO BIG", CupsFormat::raw, {}, settings_);
    CupsOutcome written;
    {
      FileSizeLimit limit(64 * 1024);
      written = writeInPieces(job, big, 4096);
    }
    EXPECT_EQ(written, CupsOutcome::fileError);
    EXPECT_EQ(writeInPieces(job, "more", 4), CupsOutcome::fileError);  // it stays failed
    // The limit is lifted by now, but the document has a gap, so finish() must still refuse.
    EXPECT_EQ(job.finish(), CupsOutcome::fileError);
    // The message keeps the system's words for EFBIG, while the code handed on is the one for a
    // full disk.
    EXPECT_NE(job.message().find("too large"), std::string::npos) << job.message();
    EXPECT_EQ(job.fileCode(), errorCode::diskFull);
  }
  EXPECT_EQ(jobList(), "");
}

// A document of `size` bytes that a raw queue passes unchanged.
std::string rawDocument(size_t size) {
  // Lines of 21 bytes are added until the size is reached, then the surplus is cut: for 20,000
  // bytes, 953 lines make 20,013 and the last 13 go.
  std::string bytes;
  while (bytes.size() < size) bytes += "PAYMENT COUPON LINE\r\n";
  bytes.resize(size);
  return bytes;
}

// Wherever the exchange breaks off, the job must fail within its time, name the server it spoke to
// and leave nothing that could print later.
TEST_F(CupsJobTest, AJobTheSchedulerStopsTakingOrAnsweringFailsAndIsNotPrinted) {
  settings_.answerSeconds = 1;
  struct Case {
    const char* what;
    const char* mode;  // the proxy's; nullptr: the scheduler paused, no proxy
    // How many bytes the proxy lets through before it stalls or cuts the connection.
    size_t passed;
    // 20,000 bytes fit in the connection's buffers, so the wait is for an answer; 8 MiB do not, so
    // the sending itself blocks.
    size_t size;
    CupsOutcome outcome;
  };
  const Case cases[] = {
      {"stalled amid the job's creation", "stall", 500, 20000, CupsOutcome::timeOut},
      {"stalled after 3,000 bytes, the document in the buffers", "stall", 3000, 20000,
       CupsOutcome::timeOut},
      {"stalled after 3,000 bytes, the writes blocked", "stall", 3000, 8 << 20,
       CupsOutcome::timeOut},
      {"cut after 3,000 bytes", "cut", 3000, 20000, CupsOutcome::timeOut},
      {"the scheduler stopped with SIGSTOP", nullptr, 0, 20000, CupsOutcome::timeOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CupsSettings settings = settings_;
    if (c.mode != nullptr) {
      settings.server = cups_->proxy(c.mode, c.passed);
      ASSERT_FALSE(settings.server.empty());
    } else {
      ASSERT_TRUE(cups_->pauseScheduler());
    }
    const auto start = std::chrono::steady_clock::now();
    CupsJob job("coupons", "STALLED", CupsFormat::raw, {}, settings);
    ASSERT_EQ(writeInPieces(job, rawDocument(c.size), 65536), CupsOutcome::done);
    EXPECT_EQ(job.finish(), c.outcome) << job.message();
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              4s);  // the answer time, the cancelling, some slack
    EXPECT_EQ(job.jobId(), 0);
    const std::string server = c.mode != nullptr ? settings.server : cups_->socket();
    EXPECT_NE(job.message().find(server), std::string::npos) << job.message();
    if (c.mode == nullptr) {
      // A paused scheduler could not answer lpstat, so this case skips the check below. It has to
      // be the last one, as the scheduler is gone afterwards.
      ASSERT_TRUE(cups_->killScheduler());
      continue;
    }
    // The job the scheduler holds, with part of its document, was cancelled.
    EXPECT_EQ(cups_->tool("lpstat", "-W not-completed -o"), "");
  }
  EXPECT_TRUE(cups_->received().empty());
}

// The number in the message's "job coupons-N may have printed", 0 when it has none.
int mayHavePrinted(const std::string& message) {
  std::smatch found;
  const std::regex words(
      "job coupons-([0-9]+) may have printed \\(lpstat -W completed -o coupons shows whether it "
      "did\\)");
  // found[1] is the number alone. The brackets in the pattern are escaped because they belong to
  // the message.
  return std::regex_search(message, found, words) ? std::stoi(found[1]) : 0;
}

// When an answer is lost the job may or may not have printed. It is cancelled if it still can be,
// and otherwise the message has to give its number.
TEST_F(CupsJobTest, AnAnswerLostOrFailedAfterARequestLeavesNoJobUntold) {
  settings_.answerSeconds = 1;
  struct Case {
    const char* what;
    const char* mode;  // the proxy's
    int answer;        // the answer of the job's connection it loses or fails
    // Holding the queue keeps the job from printing before it is cancelled, so the outcome does
    // not hang on which is faster.
    bool queueHeld;    // the queue keeps the job from printing (cupsdisable)
    CupsOutcome outcome;
    bool printed;  // the printer got the job, and the message says it may have printed
  };
  // The job's connection asks for the queue (1), creates the job (2), sends the document (3).
  const Case cases[] = {
      {"the document's answer lost, the job printed", "lose", 3, false, CupsOutcome::timeOut, true},
      {"the document's answer lost, the job held", "lose", 3, true, CupsOutcome::timeOut, false},
      {"an internal error in answer to the document", "fail", 3, true, CupsOutcome::ioError, false},
      {"the answer to Create-Job lost", "lose", 2, false, CupsOutcome::timeOut, false},
  };
  // Counts the cases that print. It is the number of documents expected so far, and at the end the
  // total.
  size_t printed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.queueHeld) {
      ASSERT_EQ(cups_->tool("cupsdisable", "coupons"), "");
    }
    CupsSettings settings = settings_;
    // In the modes "lose" and "fail" the proxy's number is that of an answer, not a count of bytes
    // as with "stall" and "cut".
    settings.server = cups_->proxy(c.mode, static_cast<size_t>(c.answer));
    ASSERT_FALSE(settings.server.empty());
    const std::string document = rawDocument(20000);
    CupsJob job("coupons", "LOST ANSWER", CupsFormat::raw, {}, settings);
    ASSERT_EQ(writeInPieces(job, document, 65536), CupsOutcome::done);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(job.finish(), c.outcome) << job.message();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    // Even a job that did print has no number here, since its success was not confirmed; the
    // number stands only in the message.
    EXPECT_EQ(job.jobId(), 0);
    if (c.outcome == CupsOutcome::ioError) {
      EXPECT_NE(job.message().find("the scheduler failed inside (test proxy)"), std::string::npos)
          << job.message();
    }
    const int id = mayHavePrinted(job.message());
    if (c.printed) {
      const auto received = cups_->waitForReceived(++printed, 10s);
      ASSERT_EQ(received.size(), printed);
      EXPECT_EQ(received.back(), document);
      ASSERT_GT(id, 0) << job.message();
      EXPECT_NE(cups_->tool("lpstat", "-W completed -o coupons")
                    .find("coupons-" + std::to_string(id) + " "),
                std::string::npos);
    } else {
      // A cancelled job must bring neither warning, or the user would go looking for a job that is
      // not there.
      EXPECT_EQ(id, 0) << job.message();
      EXPECT_EQ(job.message().find("may be left"), std::string::npos) << job.message();
    }
    // Whatever the scheduler holds of a job that did not print was cancelled.
    EXPECT_EQ(cups_->tool("lpstat", "-W not-completed -o"), "");
    if (c.queueHeld) {
      ASSERT_EQ(cups_->tool("cupsenable", "coupons"), "");
    }
  }
  EXPECT_EQ(cups_->received().size(), printed);
}

// Without a number the job cannot be named, and with the scheduler paused it cannot be looked up
// or cancelled, so the message falls back on the title.
TEST_F(CupsJobTest, AJobMadeByALostCreateJobThatCannotBeCancelledIsTold) {
  CupsSettings settings = settings_;
  settings.answerSeconds = 1;
  settings.server = cups_->proxy("lose", 2);
  ASSERT_FALSE(settings.server.empty());
  CupsJob job("coupons", "NEVER NUMBERED", CupsFormat::raw, {}, settings);
  ASSERT_EQ(writeInPieces(job, rawDocument(2000), 65536), CupsOutcome::done);
  // finish() blocks, so it runs on another thread while the scheduler is paused from here.
  auto finished = std::async(std::launch::async, [&] { return job.finish(); });
  // The job is made and its number lost; the scheduler is gone before it is looked for.
  ASSERT_TRUE(waitUntil([&] { return cups_->tool("lpstat", "-W not-completed -o") != ""; }, 900ms));
  // Must come before the job's one second for an answer is over, when it starts to look for what
  // it made; hence the 900 ms limit on the wait above.
  ASSERT_TRUE(cups_->pauseScheduler());
  ASSERT_EQ(finished.wait_for(6s), std::future_status::ready);
  EXPECT_EQ(finished.get(), CupsOutcome::timeOut);
  EXPECT_NE(job.message().find("; a job titled \"NEVER NUMBERED\" may be left at the print queue "
                               "coupons without a document (lpstat -o coupons shows it"),
            std::string::npos)
      << job.message();
  ASSERT_TRUE(cups_->killScheduler());
}

// A closed connection must end the wait by itself; the answer time is set to ten seconds so that
// an early end cannot be mistaken for it.
TEST_F(CupsJobTest, ASchedulerKilledWhileItIsWaitedForFailsAtOnce) {
  settings_.answerSeconds = 10;
  ASSERT_TRUE(cups_->pauseScheduler());
  CupsJob job("coupons", "KILLED", CupsFormat::raw, {}, settings_);
  ASSERT_EQ(writeInPieces(job, rawDocument(20000), 65536), CupsOutcome::done);
  const auto start = std::chrono::steady_clock::now();
  auto finished = std::async(std::launch::async, [&] { return job.finish(); });
  // Gives finish() time to connect and start waiting. The kernel completes the connection even
  // though the paused scheduler does not accept it.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(cups_->killScheduler());
  ASSERT_EQ(finished.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(finished.get(), CupsOutcome::timeOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);  // well before the answer time
  EXPECT_NE(job.message().find("closed without an answer"), std::string::npos) << job.message();
}

// A stop key pressed `after` from its making: it answers true from then on,
// and keeps when it was first asked and said so.
class TimedKey {
 public:
  // The time runs from construction, so whatever the test does before finish() is part of the
  // delay.
  explicit TimedKey(std::chrono::milliseconds after)
      : due_(std::chrono::steady_clock::now() + after) {}
  std::chrono::steady_clock::time_point due() const { return due_; }
  bool operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (now < due_) return false;
    // Only the first sighting is kept; later calls still answer true but do not move it.
    if (!pressedSeen_) pressedSeen_ = now;
    return true;
  }
  // Empty until the key was asked at or after its time, which tells a job stopped by the key from
  // one that was not.
  std::optional<std::chrono::steady_clock::time_point> seen() const { return pressedSeen_; }

 private:
  std::chrono::steady_clock::time_point due_;
  std::optional<std::chrono::steady_clock::time_point> pressedSeen_;
};

// The waits differ in where they block: before any answer, amid the document, and on a scheduler
// that is paused. The key must be noticed in all three.
TEST_F(CupsJobTest, TheStopKeyEndsAnyWaitForTheSchedulerWithinAFifthOfASecond) {
  struct Case {
    const char* what;
    const char* mode;  // a proxy's mode; "" the silent listener; nullptr the scheduler paused
    size_t passed;
  };
  const Case cases[] = {
      {"a peer that takes the connection and never answers", "", 0},
      {"the scheduler stalled amid the document", "stall", 3000},
      {"the scheduler stopped with SIGSTOP", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CupsSettings settings = settings_;
    // Far longer than the key's 500 ms, so a time-out cannot pass for a stop.
    settings.answerSeconds = 20;
    if (c.mode == nullptr) {
      ASSERT_TRUE(cups_->pauseScheduler());
    } else if (*c.mode == '\0') {
      settings.server = "127.0.0.1:" + std::to_string(cups_->listenerPort());
    } else {
      settings.server = cups_->proxy(c.mode, c.passed);
    }
    // The key is looked at only through the settings' function: a copy in the
    // job, so the test keeps one that sees the same time.
    auto key = std::make_shared<TimedKey>(500ms);
    // The shared pointer is captured by value, so every copy of the function asks the same key and
    // the test can read what the job saw.
    settings.keyPressed = [key] { return (*key)(); };
    CupsJob job("coupons", "STOPPED", CupsFormat::raw, {}, settings);
    ASSERT_EQ(writeInPieces(job, rawDocument(20000), 65536), CupsOutcome::done);
    EXPECT_EQ(job.finish(), CupsOutcome::stopped) << job.message();
    const auto ended = std::chrono::steady_clock::now();
    ASSERT_TRUE(key->seen());
    // Measured from when the key was due, not from when it was first seen, so the delay until the
    // job looks at it counts too.
    const auto answer = std::chrono::duration_cast<std::chrono::milliseconds>(ended - key->due());
    std::printf("the stop key's answer, %s: %lld ms\n", c.what,
                static_cast<long long>(answer.count()));
    EXPECT_LT(answer, 200ms);
    EXPECT_EQ(job.jobId(), 0);
    if (c.mode == nullptr) {
      ASSERT_TRUE(cups_->killScheduler());
    } else {
      EXPECT_EQ(cups_->tool("lpstat", "-W not-completed -o"), "");  // a job begun is cancelled
    }
  }
}
// While blocks flow freely no wait is long enough to ask the key, so it has to be asked between
// blocks as well.
TEST_F(CupsJobTest, TheStopKeyBetweenBlocksToASchedulerThatTakesThemFastEndsTheJobUnprinted) {
  CupsSettings settings = settings_;
  settings.answerSeconds = 20;
  // 12.8 MB a second, steadily: no wait of libcups' lasts long enough to look at the key.
  settings.server = cups_->proxy("pace", 262144);
  ASSERT_FALSE(settings.server.empty());
  auto key = std::make_shared<TimedKey>(1s);
  settings.keyPressed = [key] { return (*key)(); };
  CupsJob job("coupons", "STOPPED AMID BLOCKS", CupsFormat::raw, {}, settings);
  // At 12.8 MB a second these 40 MiB take over three seconds to send, so a key due after one
  // second falls amid the document.
  ASSERT_EQ(writeInPieces(job, rawDocument(40 << 20), 1 << 20), CupsOutcome::done);
  EXPECT_EQ(job.finish(), CupsOutcome::stopped) << job.message();
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_TRUE(key->seen());
  EXPECT_LT(ended - key->due(), 200ms);
  EXPECT_EQ(job.jobId(), 0);
  // The scheduler already holds part of the document, so stopping must also cancel the job there.
  EXPECT_EQ(cups_->tool("lpstat", "-W not-completed -o"), "");
  EXPECT_TRUE(cups_->received().empty());
}

}  // namespace
}  // namespace kestrano
