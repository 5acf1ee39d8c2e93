// Saves on a folder mounted read-only: "Disk Write Protected" (70), for a new
// name and over an existing file alike, and the old file as it was.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <string>

#include "console/device_error.hpp"
#include "platform/posix_disk.hpp"
#include "support/error_code.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

// A small file system of the test's own, mounted on a folder of a temporary directory.
struct OwnMount {
  test::TempDir dir;
  std::string point = dir.file("mnt");
  bool mounted = false;
  OwnMount() {
    std::filesystem::create_directory(point);
    mounted = mount("tmpfs", point.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~OwnMount() {
    if (mounted) umount(point.c_str());
  }
  bool readOnly() { return mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
};

void save(Disk& disk, const std::string& name, const std::string& bytes) {
  auto file = disk.create(name);
  file->write(bytes);
  file->close();
}

TEST(PosixDiskMount, AReadOnlyMountIsWriteProtectedOnEveryPath) {
  OwnMount own;
  if (!own.mounted) GTEST_SKIP() << "mounting needs root (CAP_SYS_ADMIN), which this run has not";
  PosixDisk disk(own.point);
  save(disk, "OLD", "old booklet");
  ASSERT_TRUE(own.readOnly());
  EXPECT_EQ(test::errorCodeOf([&] { save(disk, "OLD", "new booklet"); }), errorCode::writeProtected);
  EXPECT_EQ(test::errorCodeOf([&] { save(disk, "NEW", "new booklet"); }), errorCode::writeProtected);
  auto in = disk.openRead("OLD");
  char buffer[32];
  EXPECT_EQ(std::string(buffer, in->read(buffer, sizeof buffer)), "old booklet");
}

}  // namespace
}  // namespace kestrano
