#include "destinations/background_writer.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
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

// Blocks of every size reach the file whole and in order, made in turn in
// three buffers as the printer stream makes them: a buffer is overwritten as
// soon as the second put after it returns.
TEST(BackgroundWriter, BlocksReachTheFileInTheOrderGiven) {
  AppendedFile file;
  std::string expected;
  std::string buffers[3];
  const std::string last(5000, 'z');
  {
    BackgroundWriter writer(file.fd);
    for (int i = 0; i < 200; ++i) {
      std::string& block = buffers[i % 3];
      block.assign(static_cast<size_t>(1 + i * 997), static_cast<char>('a' + i % 26));
      expected += block;
      ASSERT_EQ(writer.put(bytesOf(block), block.size()), 0);
      std::string& twoBefore = buffers[(i + 1) % 3];
      twoBefore.assign(twoBefore.size(), '!');  // written whole by now
    }
    EXPECT_EQ(writer.drain(), 0);
    EXPECT_EQ(file.size(), expected.size());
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

// Once drop returns nothing more reaches the file: a block begun is written
// whole, one not yet begun not at all.
TEST(BackgroundWriter, NothingReachesTheFileAfterADrop) {
  AppendedFile file;
  const std::string block(4 << 20, 'a');
  size_t atDrop = 0;
  {
    BackgroundWriter writer(file.fd);
    ASSERT_EQ(writer.put(bytesOf(block), block.size()), 0);
    writer.drop();
    atDrop = file.size();
  }
  EXPECT_EQ(file.size(), atDrop);
  EXPECT_TRUE(atDrop == 0 || atDrop == block.size()) << atDrop;
}

}  // namespace
}  // namespace kestrano
