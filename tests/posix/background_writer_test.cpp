#include "posix/background_writer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "support/fakes.hpp"

namespace kestrano {
namespace {

using test::TempDir;

const std::uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// An appended file, held open for the writer.
struct AppendedFile {
  TempDir dir;
  std::string path = dir.file("paper");
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  ~AppendedFile() { ::close(fd); }
  size_t size() const { return std::filesystem::file_size(path); }
};

// Blocks of every size, each refilled by the caller as soon as it is handed
// over, reach the file whole and in order.
TEST(BackgroundWriter, BlocksReachTheFileInTheOrderGiven) {
  AppendedFile file;
  std::string expected;
  {
    BackgroundWriter writer(file.fd);
    std::string block;
    for (int i = 0; i < 200; ++i) {
      block.assign(static_cast<size_t>(1 + i * 997), static_cast<char>('a' + i % 26));
      expected += block;
      ASSERT_EQ(writer.put(bytesOf(block), block.size()), 0);
      block.assign(block.size(), '!');  // the writer has its own copy
    }
    EXPECT_EQ(writer.drain(), 0);
    EXPECT_EQ(file.size(), expected.size());
    const std::string last(5000, 'z');
    ASSERT_EQ(writer.put(bytesOf(last), last.size()), 0);
    expected += last;
  }  // what still waits is written before the writer goes
  EXPECT_EQ(file.dir.read("paper"), expected);
}

// A write that fails is told at the next block and at the end, and nothing
// after it is written.
TEST(BackgroundWriter, AFailedWriteIsKeptAndWhatFollowsIsDropped) {
  AppendedFile file;
  const int readOnly = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readOnly, 0);
  {
    BackgroundWriter writer(readOnly);
    const std::string block(1000, 'x');
    EXPECT_EQ(writer.put(bytesOf(block), block.size()), 0);  // handed over, not yet written
    EXPECT_EQ(writer.drain(), EBADF);
    EXPECT_EQ(writer.put(bytesOf(block), block.size()), EBADF);
    EXPECT_EQ(writer.drain(), EBADF);
  }
  ::close(readOnly);
  EXPECT_EQ(file.size(), 0u);
}

// Once drop returns nothing more reaches the file: the block being written is
// finished, the one waiting is not written.
TEST(BackgroundWriter, NothingReachesTheFileAfterADrop) {
  AppendedFile file;
  const std::string first(4 << 20, 'a'), second(4 << 20, 'b');
  std::optional<size_t> atDrop;
  {
    BackgroundWriter writer(file.fd);
    ASSERT_EQ(writer.put(bytesOf(first), first.size()), 0);
    ASSERT_EQ(writer.put(bytesOf(second), second.size()), 0);  // the first is being written
    writer.drop();
    atDrop = file.size();
  }
  EXPECT_EQ(file.size(), *atDrop);
  EXPECT_TRUE(*atDrop == first.size() || *atDrop == first.size() + second.size()) << *atDrop;
  EXPECT_EQ(file.dir.read("paper").substr(0, first.size()), first);
}

}  // namespace
}  // namespace kestrano
