// A save's last steps failing on the real disk (the temporary file's fsync
// or close, the rename, the folder's fsync), failed by the preloadable
// fail_last_steps linked into the tests: each is reported, the old file is
// as it was, and no temporary file is left. And the temporary files of
// saves under way, told from those of runs that are gone by their writers'
// locks, also from another PID namespace.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "posix/posix_disk.hpp"
#include "rules/device_error.hpp"
#include "support/failing_steps.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

using test::FailingSteps;
using test::TempDir;

std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The code a save ended with, 0 for none.
template <typename Save>
int codeOf(Save save) {
  try {
    save();
  } catch (const DeviceError& error) {
    return error.code;
  }
  return 0;
}

struct Step {
  const char* steps;
  const char* paths;  // under the folder
  bool folderSync;    // the failing step comes after the rename
};
const Step lastSteps[] = {
    {"fsync", "/.kestrano-save-*", false},
    {"close", "/.kestrano-save-*", false},
    {"rename", "/.kestrano-save-*", false},
    {"fsync", "", true},  // the folder itself
};

// A save over a booklet (or the setup file), and one under a new name.
TEST(PosixDiskSaves, EachLastStepFailingIsReportedAndLeavesTheOldFile) {
  for (const Step& step : lastSteps) {
    SCOPED_TRACE(std::string(step.steps) + " " + step.paths);
    TempDir dir;
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    dir.write("BOOKLET", "old bytes");
    PosixDisk disk(folder);
    const auto save = [&disk](const std::string& name) {
      return [&disk, name] {
        auto file = disk.create(name);
        file->write("new bytes");
        file->close();
      };
    };
    {
      const FailingSteps failing(step.steps, folder + step.paths);
      EXPECT_EQ(codeOf(save("BOOKLET")), errorCode::diskMediaError);
      EXPECT_EQ(codeOf(save("NEW")), errorCode::diskMediaError);
    }
    if (step.folderSync) {
      // The rename is done: the new bytes are there, and not said to be durable.
      EXPECT_EQ(dir.read("BOOKLET"), "new bytes");
      EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"BOOKLET", "NEW"}));
    } else {
      EXPECT_EQ(dir.read("BOOKLET"), "old bytes");
      EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"BOOKLET"});
    }
    EXPECT_EQ(codeOf(save("BOOKLET")), 0);  // the steps fail no more
    EXPECT_EQ(dir.read("BOOKLET"), "new bytes");
  }
}

// A new file that never replaces another (a PDF page's): each last step
// failing leaves nothing of it, also after the rename, and the files before it.
TEST(PosixDiskSaves, EachLastStepOfANewFileFailingLeavesNothingOfIt) {
  for (Step step : lastSteps) {
    SCOPED_TRACE(std::string(step.steps) + " " + step.paths);
    TempDir dir;
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    dir.write("EARLIER-1.pdf", "earlier");
    PosixDisk disk(folder);
    const auto make = [&disk] {
      auto file = disk.createNew(
          [](int n) { return n <= 3 ? "NEW-" + std::to_string(n) + ".pdf" : std::string(); });
      file->write("%PDF");
      file->close();
    };
    {
      const FailingSteps failing(step.steps, folder + step.paths);
      EXPECT_EQ(codeOf(make), errorCode::diskMediaError);
    }
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"EARLIER-1.pdf"});
    EXPECT_EQ(codeOf(make), 0);
    EXPECT_EQ(dir.read("NEW-1.pdf"), "%PDF");
  }
}

// Temporary files at the next save into the folder: one no one holds is
// removed, one whose writer holds its lock is kept, whatever its name says.
TEST(PosixDiskSaves, ATemporaryFileIsKeptWhileItsWriterHoldsItsLock) {
  TempDir dir;
  dir.write(".kestrano-save-1-gone00", "left by a run that was killed");
  dir.write(".kestrano-save-999999999-live00", "being written");
  const int writer = open(dir.file(".kestrano-save-999999999-live00").c_str(), O_RDONLY);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  removeStaleSaveFiles(dir.path().string());
  EXPECT_EQ(entriesOf(dir.path().string()),
            std::vector<std::string>{".kestrano-save-999999999-live00"});
  close(writer);
  removeStaleSaveFiles(dir.path().string());
  EXPECT_TRUE(entriesOf(dir.path().string()).empty());
}

// A free process id of this namespace, for the writer in the other one to
// have: the id a run there would have seen for itself.
pid_t freeProcessId() {
  std::ifstream in("/proc/sys/kernel/pid_max");
  pid_t most = 32768;
  in >> most;
  for (pid_t pid = most - 1; pid > 300; --pid) {
    if (!std::filesystem::exists("/proc/" + std::to_string(pid))) return pid;
  }
  return 0;
}

// A run in another PID namespace (a container sharing the folder), at a
// file under way, while this one starts a save into the same folder: the
// other run's file is its own to name. The writer is a process of a new
// PID namespace that has a process id free in this one.
TEST(PosixDiskSaves, ASaveUnderWayInAnotherPidNamespaceIsNotTakenForAStaleOne) {
  TempDir dir;
  const std::string folder = dir.path().string();
  const pid_t writerId = freeProcessId();
  ASSERT_GT(writerId, 0);
  int ready[2], go[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t outer = fork();
  ASSERT_GE(outer, 0);
  if (outer == 0) {
    // The namespaces' first process: it mounts its own /proc to choose the writer's id.
    char refused = 'u';
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
      (void)!write(ready[1], &refused, 1);
      _exit(0);
    }
    const pid_t first = fork();
    if (first != 0) {
      int status = 0;
      waitpid(first, &status, 0);
      _exit(0);
    }
    const std::string last = std::to_string(writerId - 1);
    const int lastPid = mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                                mount("proc", "/proc", "proc", 0, nullptr) == 0
                            ? open("/proc/sys/kernel/ns_last_pid", O_WRONLY)
                            : -1;
    if (lastPid < 0 || write(lastPid, last.data(), last.size()) < 0) {
      refused = 'p';
      (void)!write(ready[1], &refused, 1);
      _exit(0);
    }
    close(lastPid);
    const pid_t writer = fork();
    if (writer != 0) {
      int status = 0;
      waitpid(writer, &status, 0);
      _exit(0);
    }
    // The writer: a new file written, then closed when told.
    char result = getpid() == writerId ? 'w' : 'i';
    PosixDisk disk(folder);
    auto file = disk.createNew([](int n) { return n == 1 ? "THEIRS.pdf" : std::string(); });
    file->write("their pages");
    (void)!write(ready[1], &result, 1);
    char word = 0;
    (void)!read(go[0], &word, 1);
    result = static_cast<char>(codeOf([&file] { file->close(); }) == 0 ? 'k' : 'f');
    (void)!write(done[1], &result, 1);
    _exit(0);
  }
  // Only the children write and read these: each read ends when they do.
  for (const int fd : {ready[1], go[0], done[1]}) close(fd);
  char state = 0;
  ASSERT_EQ(read(ready[0], &state, 1), 1);
  if (state == 'u' || state == 'p') {
    waitpid(outer, nullptr, 0);
    GTEST_SKIP() << (state == 'u' ? "no new PID namespace here (it needs root)"
                                  : "no process id of choice in the new PID namespace");
  }
  EXPECT_EQ(state, 'w') << "the writer did not have the process id " << writerId;
  // This run's own save into the folder clears what runs that are gone left.
  PosixDisk disk(folder);
  auto mine = disk.create("MINE");
  mine->write("mine");
  mine->close();
  const char word = 'g';
  ASSERT_EQ(write(go[1], &word, 1), 1);
  ASSERT_EQ(read(done[0], &state, 1), 1);
  waitpid(outer, nullptr, 0);
  for (const int fd : {ready[0], go[1], done[0]}) close(fd);
  EXPECT_EQ(state, 'k') << "the other run's file was taken from it";
  EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"MINE", "THEIRS.pdf"}));
  EXPECT_EQ(dir.read("THEIRS.pdf"), "their pages");
}

}  // namespace
}  // namespace kestrano
