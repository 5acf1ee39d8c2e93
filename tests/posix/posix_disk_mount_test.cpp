// Saves on a folder mounted read-only: "Disk Write Protected" (70), for a new
// name and over an existing file alike, and the old file as it was.

#include <gtest/gtest.h>

#include <string>

#include "posix/posix_disk.hpp"
#include "rules/device_error.hpp"
#include "support/error_code.hpp"
#include "support/fakes.hpp"
#include "support/own_mount.hpp"

namespace kestrano {
namespace {

using test::OwnMount;

void save(Disk& disk, const std::string& name, const std::string& bytes) {
  auto file = disk.create(name);
  file->write(bytes);
  file->close();
}

TEST(PosixDiskMount, AReadOnlyMountIsWriteProtectedOnEveryPath) {
  OwnMount own;
  if (!own.mounted) GTEST_SKIP() << test::mountSkip;
  PosixDisk disk(own.point);
  save(disk, "OLD", "old booklet");
  ASSERT_TRUE(own.readOnly());
  EXPECT_EQ(test::errorCodeOf([&] { save(disk, "OLD", "new booklet"); }),
            errorCode::writeProtected);
  EXPECT_EQ(test::errorCodeOf([&] { save(disk, "NEW", "new booklet"); }),
            errorCode::writeProtected);
  auto in = disk.openRead("OLD");
  char buffer[32];
  EXPECT_EQ(std::string(buffer, in->read(buffer, sizeof buffer)), "old booklet");
}

}  // namespace
}  // namespace kestrano
