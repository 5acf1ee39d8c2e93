// A save's last steps failing on the real disk (the temporary file's fsync
// or close, the rename, the folder's fsync), failed by the preloadable
// fail_last_steps linked into the tests: each is reported, the old file is
// as it was, and no temporary file is left.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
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

}  // namespace
}  // namespace kestrano
