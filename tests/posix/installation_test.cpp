#include "posix/installation.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/fakes.hpp"

namespace kestrano {
namespace {

void makeFile(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << "x";
}

// An installed program finds its files beside it, wherever the prefix went;
// a build that is not installed finds the source tree's; when neither holds
// KQSETUP the installed place is named, where it belongs.
TEST(Installation, TheDeliveredFilesFromTheProgramsPlace) {
  test::TempDir dir;
  const std::string root = dir.path();
  const std::string source = root + "/src/data";
  makeFile(root + "/prefix/bin/kestrano");
  makeFile(root + "/prefix/share/kestrano/KQSETUP");
  makeFile(root + "/build/kestrano");

  EXPECT_EQ(deliveredFolder(root + "/prefix/bin/kestrano", "../share/kestrano", source),
            root + "/prefix/share/kestrano");
  EXPECT_EQ(deliveredFolder(root + "/build/kestrano", "../share/kestrano", source),
            root + "/share/kestrano");  // no source tree either
  makeFile(source + "/KQSETUP");
  EXPECT_EQ(deliveredFolder(root + "/build/kestrano", "../share/kestrano", source), source);
  EXPECT_EQ(deliveredFolder(root + "/prefix/bin/kestrano", "../share/kestrano", source),
            root + "/prefix/share/kestrano");  // installed comes first
  EXPECT_EQ(deliveredFolder("/usr/bin/kestrano", "../share/kestrano", ""), "/usr/share/kestrano");
}

}  // namespace
}  // namespace kestrano
