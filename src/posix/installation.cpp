/*
 * Finds KQSETUP and SAMPLE by taking the running program's own path and testing two folders for a
 * readable KQSETUP. Both public paths go through this one lookup, made anew at each call, and
 * SAMPLE itself is not tested.
 */
#include "posix/installation.hpp"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "posix/posix_disk.hpp"

// Set by the build: the installed data folder as seen from the installed
// programs' folder, and the source tree's data folder.
#ifndef KESTRANO_DATA_FROM_PROGRAM
#define KESTRANO_DATA_FROM_PROGRAM "../share/kestrano"
#endif
#ifndef KESTRANO_SOURCE_DATA
#define KESTRANO_SOURCE_DATA ""
#endif

namespace kestrano {
namespace {

bool holdsSetup(const std::string& folder) {
  // Without the empty check, an empty folder would make this look for /KQSETUP in the root.
  return !folder.empty() && access((folder + "/KQSETUP").c_str(), R_OK) == 0;
}

}  // namespace

std::string deliveredFolder(const std::string& programPath, const std::string& fromProgram,
                            const std::string& sourceData) {
  // Resolved as text, without asking the disk: /usr/bin/prog with ../share/kestrano gives
  // /usr/share/kestrano.
  std::string installed =
      (std::filesystem::path(folderOf(programPath)) / fromProgram).lexically_normal().string();
  if (holdsSetup(installed) || !holdsSetup(sourceData)) return installed;
  return sourceData;
}

namespace {

std::string runningDeliveredFolder() {
  char exe[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the count it returns.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string program = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
  return deliveredFolder(program, KESTRANO_DATA_FROM_PROGRAM, KESTRANO_SOURCE_DATA);
}

}  // namespace

std::string deliveredSetupPath() {
  return runningDeliveredFolder() + "/KQSETUP";
}

std::string deliveredSamplePath() {
  return runningDeliveredFolder() + "/SAMPLE";
}

}  // namespace kestrano
