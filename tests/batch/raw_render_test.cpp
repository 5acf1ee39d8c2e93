// A picture drawn from captured bytes replaces the old one only when whole:
// a write that fails, or a disk that fills up, leaves the old picture as it was.

#include "batch/raw_render.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "posix/posix_disk.hpp"
#include "support/fakes.hpp"
#include "support/own_mount.hpp"

namespace kestrano {
namespace {

const RenderRequest pictureRequest{"page.prn", "page.png", PaperKind::standard, {}, true, 1};

size_t entriesIn(const std::string& folder) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(RawRender, AFailedWriteKeepsTheOldPicture) {
  test::TempDir dir;
  dir.write("page.prn", "A PAGE OF COUPONS\r\n");
  dir.write("page.png", "the old picture");
  PosixDisk real(dir.path().string());
  test::TestDisk disk(real);
  disk.failWrite = 1;
  EXPECT_EQ(renderRawFile(disk, pictureRequest, {}), "page.png: the disk is full");
  EXPECT_EQ(dir.read("page.png"), "the old picture");
  EXPECT_EQ(entriesIn(dir.path().string()), 2u);  // no temporary file left

  disk.failWrite.reset();
  EXPECT_EQ(renderRawFile(disk, pictureRequest, {}), std::nullopt);
  EXPECT_TRUE(dir.read("page.png").starts_with("\x89PNG"));
}

TEST(RawRender, AFullDiskKeepsTheOldPicture) {
  test::OwnMount own("size=64k");
  if (!own.mounted) GTEST_SKIP() << test::mountSkip;
  PosixDisk disk(own.point);
  auto save = [&](const std::string& name, const std::string& bytes) {
    auto file = disk.create(name);
    file->write(bytes);
    file->close();
  };
  save("page.prn", "A PAGE OF COUPONS\r\n");
  save("page.png", "the old picture");
  // A filler that leaves less room than the picture takes.
  save("filler", std::string(disk.freeBytes() - 4096, 'f'));
  EXPECT_EQ(renderRawFile(disk, pictureRequest, {}), "page.png: the disk is full");
  EXPECT_EQ(test::readFile(own.point + "/page.png"), "the old picture");
  EXPECT_EQ(entriesIn(own.point), 3u);
}

}  // namespace
}  // namespace kestrano
