/*
 * Builds a temporary folder of plain, linked and special entries, lists it through the disk, and
 * compares names and folder flags with a sorted table.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "posix/posix_disk.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

using test::TempDir;

// Every kind of entry a folder may hold, and whether the list calls it a folder.
TEST(PosixDiskList, EachEntryIsAFolderOrNotAsWhatItLeadsTo) {
  TempDir dir;
  namespace fs = std::filesystem;
  dir.write("BOOKLET", "x");
  fs::create_directory(dir.file("FOLDER"));
  // The link targets are relative, so they resolve from the folder holding the links, not the
  // working directory.
  ASSERT_EQ(symlink("FOLDER", dir.file("TO-FOLDER").c_str()), 0);
  ASSERT_EQ(symlink("BOOKLET", dir.file("TO-FILE").c_str()), 0);
  ASSERT_EQ(symlink("NOWHERE", dir.file("DANGLING").c_str()), 0);
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang.
  ASSERT_EQ(mkfifo(dir.file("FIFO").c_str(), 0600), 0);

  std::vector<DirectoryEntry> entries = PosixDisk(dir.path().string()).list();
  // Directory order is unspecified; sorting lets entries pair with the table by index.
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  const std::pair<const char*, bool> expected[] = {
      {"BOOKLET", false}, {"DANGLING", false}, {"FIFO", false},
      {"FOLDER", true},   {"TO-FILE", false},  {"TO-FOLDER", true},
  };
  ASSERT_EQ(entries.size(), std::size(expected));  // without "." and ".."
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].first);
    EXPECT_EQ(entries[i].directory, expected[i].second) << expected[i].first;
  }
}

}  // namespace
}  // namespace kestrano
