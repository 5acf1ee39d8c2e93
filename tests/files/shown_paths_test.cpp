#include "files/shown_paths.hpp"

#include <gtest/gtest.h>

namespace kestrano {
namespace {

TEST(FittedPath, WholeWhenItFitsElseItsEnd) {
  struct Case {
    std::string path;
    size_t width;
    std::string shown;
  } cases[] = {
      {"SAMPLE", 20, "SAMPLE"},
      {"/TMP/KESTRANO-E2E-ABCDEF/DATA/SAMPLE", 36, "/TMP/KESTRANO-E2E-ABCDEF/DATA/SAMPLE"},
      {"/TMP/KESTRANO-E2E-ABCDEF/DATA/SAMPLE", 20, ".../DATA/SAMPLE"},  // the folders that fit
      {"/TMP/KESTRANO-E2E-ABCDEF/DATA/SAMPLE", 14, ".../SAMPLE"},
      {"/TMP/A-VERY-LONG-BOOKLET-NAME", 20, "...LONG-BOOKLET-NAME"},  // the name's end alone
      {"/TMP/BOOKS/", 8, "...OOKS/"},  // no name after the last slash: the end as it is
      {"ABCDEFGH", 3, "..."},
      {"ABCDEFGH", 2, ".."},
  };
  for (const Case& c : cases) {
    const std::string shown = fittedPath(c.path, c.width);
    EXPECT_EQ(shown, c.shown) << c.path << " in " << c.width;
    EXPECT_LE(shown.size(), c.width) << c.path;
  }
}

}  // namespace
}  // namespace kestrano
