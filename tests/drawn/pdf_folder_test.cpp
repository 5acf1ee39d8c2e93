// PDF files made in a folder: each a new file of the disk's, named for the
// customer and never over another; what a job that does not finish leaves is
// nothing, on a full disk, a fault, or a mount that cannot rename without replacing.

#include "drawn/pdf_folder.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "paper/booklet_run.hpp"
#include "posix/posix_disk.hpp"
#include "support/failing_steps.hpp"
#include "support/fakes.hpp"
#include "support/own_mount.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano {
namespace {

// Every entry of a folder, hidden ones too, in byte order.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One document of `bytes` through the sink; the status of the first refusal.
PortResult deliver(PdfFolder& folder, const std::string& bytes, const JobTicket& ticket = {}) {
  if (const PortResult r = folder.open(ticket, 612, 792); r.status != PrinterStatus::taken)
    return r;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  for (size_t at = 0; at < bytes.size(); at += 4096) {
    const PortResult r = folder.write({data + at, std::min<size_t>(4096, bytes.size() - at)});
    if (r.status != PrinterStatus::taken) return r;
  }
  return folder.finish();
}

TEST(PdfFolder, NamesNeverBeginWithADashAndCopiesFollowTheFirst) {
  struct Case {
    const char* account;
    const char* name;
    const char* stem;
  } cases[] = {
      {"-rf", "", "rf"},
      {"\xe1-1", "", "1"},  // the sharp s is no letter of a file name
      {"--", "CUSTOMER -X", "CUSTOMER_-X"},
      {" ", "_-.x", "x"},
      {"A-1001", "", "A-1001"},
      {"-", "-", "booklet"},
  };
  for (const Case& c : cases) EXPECT_EQ(fileNameOf(c.account, c.name), c.stem) << c.account;

  test::TempDir dir;
  PosixDisk disk;
  PdfFolder folder(disk, dir.path().string());
  for (const char* text : {"first", "second", "third"}) {
    ASSERT_EQ(deliver(folder, text, {PaperKind::standard, "X", "-A", false}).status,
              PrinterStatus::taken);
  }
  // As a listing shows them: the first job's file first.
  const std::string command = "cd '" + dir.path().string() + "' && LC_ALL=C ls";
  FILE* ls = popen(command.c_str(), "r");
  ASSERT_NE(ls, nullptr);
  std::vector<std::string> listed;
  char line[256];
  while (fgets(line, sizeof line, ls) != nullptr) listed.emplace_back(line, std::strlen(line) - 1);
  pclose(ls);
  ASSERT_EQ(listed.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(test::readFile(dir.file(listed[i])),
              std::vector<std::string>({"first", "second", "third"})[i]);
  EXPECT_EQ(listed[0].front(), 'A');
  EXPECT_EQ(folder.place().file, dir.file(listed[2]));
}

// A temporary file left by a killed run is no one's: its writer's lock went
// with it. One whose writer holds the lock is being written, whatever process
// id its name carries.
TEST(PdfFolder, TheNextJobClearsTheTemporaryFilesOfRunsThatAreGone) {
  test::TempDir dir;
  const std::string gone = ".kestrano-save-k1ll3d";
  const std::string alive = ".kestrano-save-1-4l1v3";
  dir.write(gone, std::string(100000, 'x'));
  dir.write(alive, "being written");
  const int writer = ::open(dir.file(alive).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  PosixDisk disk;
  PdfFolder folder(disk, dir.path().string());
  ASSERT_EQ(deliver(folder, "%PDF").status, PrinterStatus::taken);
  ::close(writer);
  const auto names = entriesOf(dir.path().string());
  EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), alive), 1);
  EXPECT_EQ(names.size(), 2u);
}

// What a job's file met in the folder, in words; for root, as another user
// meets it (root may write anywhere), in a child process of that user, when asked.
std::string folderRefusal(const std::string& path, bool asAnotherUser = false) {
  const auto refusal = [&path] {
    PosixDisk disk;
    PdfFolder folder(disk, path);
    const PortResult r = deliver(folder, "%PDF");
    return std::to_string(r.diskCode) + " " + r.detail;
  };
  if (!asAnotherUser || geteuid() != 0) return refusal();
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const std::string words =
        setgid(65534) == 0 && setuid(65534) == 0 ? refusal() : std::string("no setuid");
    (void)!write(ends[1], words.data(), words.size());
    _exit(0);
  }
  close(ends[1]);
  std::string words;
  char buffer[512];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
    words.append(buffer, static_cast<size_t>(n));
  close(ends[0]);
  waitpid(child, nullptr, 0);
  return words;
}

// A folder the job cannot use is named, with what is wrong with it.
TEST(PdfFolder, AFolderThatCannotBeUsedIsNamedWithWhy) {
  test::TempDir dir;
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  dir.write("a-file", "");
  std::filesystem::create_directory(dir.file("locked"));
  std::filesystem::permissions(dir.file("locked"), std::filesystem::perms(0555));
  EXPECT_EQ(folderRefusal(dir.file("locked"), true),
            "75 the folder " + dir.file("locked") + " cannot be written to (no permission)");
  const std::string cases[][2] = {
      {dir.file("nowhere"), "76 the folder " + dir.file("nowhere") + " is not there"},
      {dir.file("a-file"), "76 the folder " + dir.file("a-file") + " is a file, not a folder"},
      {dir.file("a-file/in"), "76 the folder " + dir.file("a-file/in") +
                                  " is not there (a part of its path is a file, not a folder)"},
  };
  for (const auto& [path, words] : cases) EXPECT_EQ(folderRefusal(path), words);

  test::OwnMount own;
  if (!own.mounted || !own.readOnly()) GTEST_SKIP() << test::mountSkip;
  EXPECT_EQ(folderRefusal(own.point), "70 the folder " + own.point + " is on a read-only disk");
}

// The disk's faults reach the folder: a failed write leaves no file and no
// temporary file, and the next job is whole.
TEST(PdfFolder, AFailedWriteLeavesNothing) {
  test::TempDir dir;
  PosixDisk real;
  test::TestDisk disk(real);
  disk.failWrite = 2;
  disk.code = 61;
  PdfFolder folder(disk, dir.path().string());
  const PortResult failed = deliver(folder, std::string(200000, 'p'));
  EXPECT_EQ(failed.status, PrinterStatus::diskError);
  EXPECT_EQ(failed.diskCode, 61);
  EXPECT_TRUE(entriesOf(dir.path().string()).empty());
  EXPECT_EQ(deliver(folder, "whole").status, PrinterStatus::taken);
  EXPECT_EQ(entriesOf(dir.path().string()).size(), 1u);
}

// A real full disk: the job that does not fit leaves nothing, the one before it stays.
TEST(PdfFolder, AFullDiskLeavesNothingOfTheJob) {
  test::OwnMount own("size=256k");
  if (!own.mounted) GTEST_SKIP() << test::mountSkip;
  PosixDisk disk;
  PdfFolder folder(disk, own.point);
  ASSERT_EQ(deliver(folder, std::string(100000, 'a')).status, PrinterStatus::taken);
  const auto before = entriesOf(own.point);
  const PortResult failed = deliver(folder, std::string(400000, 'b'));
  EXPECT_EQ(failed.status, PrinterStatus::diskError);
  EXPECT_EQ(failed.diskCode, 61);
  EXPECT_EQ(entriesOf(own.point), before);
}

// Where the file system refuses to rename without replacing (network and
// FUSE mounts), the file is linked to its name instead: never over another.
TEST(PdfFolder, AMountThatCannotRenameWithoutReplacingStillGetsItsFiles) {
  test::FuseMirror fuse;
  if (!fuse.mounted) GTEST_SKIP() << "no FUSE mount (bindfs, and root or fuse's own mount)";
  PosixDisk disk;
  PdfFolder folder(disk, fuse.point);
  const JobTicket ticket{PaperKind::standard, "X", "A-7", false};
  ASSERT_EQ(deliver(folder, "first", ticket).status, PrinterStatus::taken);
  ASSERT_EQ(deliver(folder, "second", ticket).status, PrinterStatus::taken);
  const auto names = entriesOf(fuse.point);
  ASSERT_EQ(names.size(), 2u) << names.front();
  EXPECT_EQ(test::readFile(fuse.point + "/" + names[0]), "first");
  EXPECT_EQ(test::readFile(fuse.point + "/" + names[1]), "second");
}

// The PDF files of the folder, without the temporary ones.
std::vector<std::string> pdfsIn(const std::string& folder) {
  std::vector<std::string> names = entriesOf(folder);
  std::erase_if(names, [](const std::string& n) { return !n.ends_with(".pdf"); });
  return names;
}

JobTicket ticketOf(const char* account) {
  return {PaperKind::standard, "X", account, false};
}

// Held files wait whole under temporary names, sealed, and get their names
// only when delivered, closed in the order their jobs finished.
TEST(PdfFolder, HeldFilesAreNamedWhenDeliveredInTheOrderTheyFinished) {
  test::TempDir dir;
  PosixDisk real;
  test::TestDisk disk(real);
  PdfFolder folder(disk, dir.path().string());
  folder.holdFinished();
  for (const char* account : {"B-2", "A-1", "C-3"}) {
    ASSERT_EQ(deliver(folder, std::string("of ") + account, ticketOf(account)).status,
              PrinterStatus::taken);
  }
  EXPECT_EQ(folder.held(), 3);
  EXPECT_TRUE(pdfsIn(dir.path().string()).empty());
  EXPECT_EQ(entriesOf(dir.path().string()).size(), 3u);  // the temporary files
  EXPECT_EQ(folder.place().file, "");

  const HeldDelivery done = folder.deliverHeld();
  EXPECT_EQ(done.delivered, 3);
  EXPECT_EQ(done.givenUp, 0);
  EXPECT_EQ(done.refusal.status, PrinterStatus::taken);
  EXPECT_EQ(folder.held(), 0);
  EXPECT_EQ(disk.newFileSteps, (std::vector<std::string>{"seal 1", "seal 2", "seal 3", "close 1",
                                                         "close 2", "close 3"}));
  const auto names = entriesOf(dir.path().string());
  ASSERT_EQ(names.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const std::string account = std::vector<std::string>{"A-1", "B-2", "C-3"}[i];
    EXPECT_TRUE(names[i].starts_with(account + "-") && names[i].ends_with("-1.pdf")) << names[i];
    EXPECT_EQ(test::readFile(dir.file(names[i])), "of " + account);
  }
  EXPECT_EQ(folder.place().file, dir.file(names[2]));
}

// A held file whose delivery fails goes, and so do the ones after it; those
// before it keep their names. The folder delivers again afterwards.
TEST(PdfFolder, AFailedDeliveryKeepsTheFilesBeforeItAndNothingFromIt) {
  test::TempDir dir;
  PosixDisk real;
  test::TestDisk disk(real);
  disk.failClose = 2;
  disk.code = 72;
  PdfFolder folder(disk, dir.path().string());
  folder.holdFinished();
  for (const char* account : {"A-1", "B-2", "C-3"})
    ASSERT_EQ(deliver(folder, account, ticketOf(account)).status, PrinterStatus::taken);
  const HeldDelivery done = folder.deliverHeld();
  EXPECT_EQ(done.delivered, 1);
  EXPECT_EQ(done.givenUp, 2);
  EXPECT_EQ(done.refusal.status, PrinterStatus::diskError);
  EXPECT_EQ(done.refusal.diskCode, 72);
  const auto names = entriesOf(dir.path().string());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].starts_with("A-1-")) << names[0];

  ASSERT_EQ(deliver(folder, "D-4", ticketOf("D-4")).status, PrinterStatus::taken);
  EXPECT_EQ(folder.deliverHeld().delivered, 1);
  EXPECT_EQ(pdfsIn(dir.path().string()).size(), 2u);
}

// The last steps failing on the real disk: a file given its name whose
// folder cannot be synced is not left as if it would outlast a power cut, and
// a held file whose rename fails goes with those after it; no temporary file
// is left, and the files before it keep their names.
TEST(PdfFolder, ALastStepFailingOnTheDiskLeavesNothingOfTheJob) {
  test::TempDir dir;
  const std::string path = std::filesystem::canonical(dir.path()).string();
  PosixDisk disk;
  {
    PdfFolder folder(disk, path);
    const test::FailingSteps failing("fsync", path);
    const PortResult failed = deliver(folder, "unsynced", ticketOf("A-1"));
    EXPECT_EQ(failed.status, PrinterStatus::diskError);
    EXPECT_EQ(failed.diskCode, 72);
    EXPECT_TRUE(entriesOf(path).empty());
  }
  PdfFolder folder(disk, path);
  folder.holdFinished();
  for (const char* account : {"A-1", "B-2", "C-3"})
    ASSERT_EQ(deliver(folder, account, ticketOf(account)).status, PrinterStatus::taken);
  HeldDelivery done;
  {
    const test::FailingSteps failing("rename", path + "/.kestrano-save-*", 1);
    done = folder.deliverHeld();
  }
  EXPECT_EQ(done.delivered, 1);
  EXPECT_EQ(done.givenUp, 2);
  EXPECT_EQ(done.refusal.diskCode, 72);
  const auto names = entriesOf(path);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].starts_with("A-1-")) << names[0];
  EXPECT_EQ(test::readFile(path + "/" + names[0]), "A-1");
}

// Files held and never delivered (the program ended otherwise) leave nothing.
TEST(PdfFolder, FilesHeldAndNeverDeliveredLeaveNothing) {
  test::TempDir dir;
  PosixDisk disk;
  {
    PdfFolder folder(disk, dir.path().string());
    folder.holdFinished();
    ASSERT_EQ(deliver(folder, "first", ticketOf("A-1")).status, PrinterStatus::taken);
    ASSERT_EQ(folder.open(ticketOf("A-2"), 612, 792).status, PrinterStatus::taken);
    ASSERT_EQ(folder.write({reinterpret_cast<const std::uint8_t*>("half"), 4}).status,
              PrinterStatus::taken);
  }
  EXPECT_TRUE(entriesOf(dir.path().string()).empty());
}

// A real full disk while files are held: the job that does not fit leaves
// nothing, and the whole one held before it is still delivered.
TEST(PdfFolder, AFullDiskLeavesTheHeldFilesBeforeItWhole) {
  test::OwnMount own("size=256k");
  if (!own.mounted) GTEST_SKIP() << test::mountSkip;
  PosixDisk disk;
  PdfFolder folder(disk, own.point);
  folder.holdFinished();
  const std::string first(100000, 'a');
  ASSERT_EQ(deliver(folder, first, ticketOf("A-1")).status, PrinterStatus::taken);
  const PortResult failed = deliver(folder, std::string(400000, 'b'), ticketOf("B-2"));
  EXPECT_EQ(failed.status, PrinterStatus::diskError);
  EXPECT_EQ(failed.diskCode, 61);
  EXPECT_EQ(folder.deliverHeld().delivered, 1);
  const auto names = entriesOf(own.point);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(test::readFile(own.point + "/" + names[0]), first);
}

}  // namespace
}  // namespace kestrano
