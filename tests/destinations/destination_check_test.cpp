// The look at the destination at start-up, without the drawing module: a
// pdf: folder that cannot take files, and a CUPS queue asked over the
// scheduler's socket in IPP of our own, which must agree with what libcups
// finds when a job is printed.

#include "destinations/destination_check.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "cups/cups_queue.hpp"
#include "ipp/queue_check.hpp"
#include "support/fakes.hpp"
#include "support/own_mount.hpp"
#include "support/private_cups.hpp"

namespace kestrano {
namespace {

using namespace std::chrono_literals;
using test::PrivateCups;
using test::TempDir;

// Sets (or, given nothing, unsets) an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value means unset, which differs from an empty string. The old value is copied into a
  // string before anything is set, because the pointer getenv returns may not survive a later
  // setenv or unsetenv.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // An empty old_ means the variable did not exist before, so it is removed again rather than left
  // as an empty string. Nested scopes on one name unwind correctly because the later object is
  // destroyed first.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly after another scope had changed it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

PrintSettings pdfInto(const std::string& folder) {
  PrintSettings settings;
  settings.destination = {DestinationKind::pdf, folder};
  return settings;
}

// Each kind of bad folder has its own wording, and a usable one gives no value at all. The notice
// is the same problem with the printer's name put before it.
TEST(PdfFolderCheck, AFolderThatCannotTakeFilesIsToldWithWhatIsWrong) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("out"));
  dir.write("afile", "x");
  struct Case {
    std::string folder;
    std::optional<std::string> problem;
  };
  // The last row goes through a plain file, so the lookup fails with ENOTDIR rather than ENOENT
  // and the system's own text appears in brackets.
  const Case cases[] = {
      {dir.file("out"), std::nullopt},
      {dir.file("missing"), "the folder is not there"},
      {dir.file("afile"), "it is not a folder"},
      {dir.file("afile/out"), "the folder cannot be reached (Not a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(pdfFolderProblem(c.folder), c.problem);
  }
  EXPECT_EQ(destinationNotice(pdfInto(dir.file("out"))), std::nullopt);
  EXPECT_EQ(destinationNotice(pdfInto(dir.file("missing"))),
            "Printer pdf:" + dir.file("missing") + ": the folder is not there");
}

TEST(PdfFolderCheck, AFolderOnAReadOnlyDiskCannotBeWrittenTo) {
  test::OwnMount mount;
  if (!mount.mounted) GTEST_SKIP() << test::mountSkip;
  // Checked while still writable, so that the refusal below can only come from the change to
  // read-only.
  EXPECT_EQ(pdfFolderProblem(mount.point), std::nullopt);
  ASSERT_TRUE(mount.readOnly());
  EXPECT_EQ(pdfFolderProblem(mount.point),
            "the folder cannot be written to (Read-only file system)");
}

// The folder has 122 characters. "Printer pdf:" takes 12 and the reason 25, so a notice of 79
// leaves 42 for the folder, its three dots included.
TEST(PdfFolderCheck, ALongFolderNameIsShortenedInItsMiddleAndTheReasonKeptWhole) {
  const std::string folder = "/" + std::string(60, 'a') + "/" + std::string(60, 'b');
  const auto notice = destinationNotice(pdfInto(folder));
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->size(), 79u) << *notice;
  EXPECT_EQ(notice->rfind("Printer pdf:/aaa", 0), 0u) << *notice;
  EXPECT_NE(notice->find("...bbb"), std::string::npos) << *notice;
  EXPECT_EQ(notice->substr(notice->size() - 25), ": the folder is not there") << *notice;
}

TEST(SchedulerPlace, IsFoundAsLibcupsFindsIt) {
  TempDir home;
  std::filesystem::create_directories(home.file(".cups"));
  // An empty home keeps the tester's own client.conf out, and the two variables below are cleared
  // because they would otherwise change the expected port and encryption.
  const ScopedEnv homeVariable("HOME", home.path().string());
  const ScopedEnv ippPort("IPP_PORT", std::nullopt);
  const ScopedEnv encryption("CUPS_ENCRYPTION", std::nullopt);
  struct Case {
    std::optional<std::string> server;  // CUPS_SERVER
    std::string clientConf;             // the user's client.conf
    std::string host;
    int port;
    bool encrypted;
  };
  // Without a port 631 is expected, even beside a socket path. Brackets around an IPv6 address and
  // a "/version" ending are taken off, keywords in client.conf match in any case, and in the last
  // row CUPS_SERVER wins over ServerName.
  const Case cases[] = {
      {"/tmp/x/cups.sock", "", "/tmp/x/cups.sock", 631, false},
      {"printhost:8631", "", "printhost", 8631, false},
      {"printhost", "", "printhost", 631, false},
      {"[::1]:632", "", "::1", 632, false},
      {"printhost:8631/version=1.1", "", "printhost", 8631, false},
      {std::nullopt, "ServerName confhost:700\n", "confhost", 700, false},
      {std::nullopt, "# a comment\nservername /run/other.sock\nEncryption Required\n",
       "/run/other.sock", 631, true},
      {"printhost", "ServerName confhost\n", "printhost", 631, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server.value_or("client.conf: " + c.clientConf));
    // Written for every row, even when empty, so that no row sees the settings of the one before.
    home.write(".cups/client.conf", c.clientConf);
    const ScopedEnv server("CUPS_SERVER", c.server);
    const SchedulerPlace place = schedulerPlace();
    EXPECT_EQ(place.host, c.host);
    EXPECT_EQ(place.port, c.port);
    EXPECT_EQ(place.encrypted, c.encrypted);
  }
}

// A loopback port that was free a moment ago.
int freePort() {
  // The port in the zeroed address is 0, so bind lets the kernel choose one and getsockname reads
  // it back. The socket never listens, and closing it leaves a port that refuses connections.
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

// The host holds a socket's path here instead of a name; port and encryption keep their defaults.
SchedulerPlace socketPlace(const std::string& path) {
  SchedulerPlace place;
  place.host = path;
  return place;
}

// Each queue is asked for twice, by our own IPP and through libcups, and both must reach the same
// verdict.
TEST(QueueCheck, AgreesWithLibcupsOnEveryQueueOfAPrivateScheduler) {
  PrivateCups cups({"coupons", "refusing"});
  ASSERT_TRUE(cups.ready()) << cups.failure();
  ASSERT_EQ(cups.tool("cupsreject", "-r 'out of toner' refusing"), "");
  // Either variable would name a default destination and spoil the row that expects none.
  const ScopedEnv lpdest("LPDEST", std::nullopt);
  const ScopedEnv printer("PRINTER", std::nullopt);
  TempDir home;  // no lpoptions of the user's
  const ScopedEnv homeVariable("HOME", home.path().string());
  const SchedulerPlace place = socketPlace(cups.socket());
  CupsSettings settings;
  settings.server = cups.socket();
  struct Case {
    const char* what;
    std::string queue;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {"a queue that takes jobs", "coupons", std::nullopt},
      {"an unknown queue", "nosuchqueue", "the print scheduler has no queue nosuchqueue"},
      {"a queue that refuses jobs", "refusing",
       "the print queue refusing is not accepting jobs: out of toner"},
      {"no default destination", "", "the print scheduler has no default queue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cupsQueueProblem(c.queue, place, 5), c.problem);
    const CupsQueue found = findCupsQueue(c.queue, settings);
    // A problem must be told exactly when libcups finds no queue or one that is not accepting
    // jobs.
    EXPECT_EQ(found.outcome == CupsOutcome::done && found.acceptingJobs, !c.problem)
        << found.message;
  }
  // The default destination: the scheduler's, then the one LPDEST names.
  ASSERT_EQ(cups.tool("lpadmin", "-d coupons"), "");
  EXPECT_EQ(cupsQueueProblem("", place, 5), std::nullopt);
  // LPDEST goes before the scheduler's default, so the empty name now means the refusing queue
  // although coupons is still the default there.
  const ScopedEnv chosen("LPDEST", "refusing");
  EXPECT_EQ(findCupsQueue("", settings).name, "refusing");
  EXPECT_EQ(cupsQueueProblem("", place, 5),
            "the print queue refusing is not accepting jobs: out of toner");
}

TEST(QueueCheck, ASchedulerThatIsNotThereOrSilentIsToldWithinTheWait) {
  PrivateCups cups({"coupons"});
  ASSERT_TRUE(cups.ready()) << cups.failure();
  TempDir dir;
  const std::string noSocket = dir.file("cups.sock");
  EXPECT_EQ(cupsQueueProblem("coupons", socketPlace(noSocket), 5),
            "no print scheduler at " + noSocket + " (no such socket)");

  SchedulerPlace listener;  // takes the connection and never answers
  listener.host = "127.0.0.1";
  listener.port = cups.listenerPort();
  auto start = std::chrono::steady_clock::now();
  // The wait given is repeated in the message. The limit of 1 s below leaves 0.7 s of slack for a
  // slow machine yet still catches a wait that is ignored.
  EXPECT_EQ(cupsQueueProblem("coupons", listener, 0.3),
            "no answer in 0.3 s from the print scheduler at 127.0.0.1:" +
                std::to_string(cups.listenerPort()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

  // The socket's path still exists while the scheduler is paused, so the answer must be about
  // silence and not about a missing socket.
  ASSERT_TRUE(cups.pauseScheduler());
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(cupsQueueProblem("coupons", socketPlace(cups.socket()), 0.3),
            "no answer in 0.3 s from the print scheduler at " + cups.socket());
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

  SchedulerPlace refused;  // a loopback port that nobody listens on
  refused.host = "127.0.0.1";
  refused.port = freePort();
  EXPECT_EQ(
      cupsQueueProblem("coupons", refused, 5),
      "no print scheduler at 127.0.0.1:" + std::to_string(refused.port) + " (Connection refused)");

  // The same missing socket gave a problem above; no value here shows that encryption alone ends
  // the check without a verdict.
  SchedulerPlace encrypted = socketPlace(noSocket);
  encrypted.encrypted = true;  // a scheduler that wants TLS is libcups' to ask
  EXPECT_EQ(cupsQueueProblem("coupons", encrypted, 5), std::nullopt);
}

}  // namespace
}  // namespace kestrano
