/*
 * Feeds a print run its typed answers, hands back the paper it printed, and compares paper with a
 * stored fixture. printWith queues the keys from answers before it enters printBooklet, so the run
 * finds them already waiting.
 */
#include "screens/print_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "screens/screens.hpp"

namespace kestrano::test {

std::string fixture(const std::string& name) {
  return readFile(std::string(KESTRANO_FIXTURES) + "/" + name);
}

::testing::AssertionResult matchesFixture(const std::string& name, const std::string& paper) {
  const std::string expected = fixture(name);
  if (paper == expected) return ::testing::AssertionSuccess();
  const std::string actual = (std::filesystem::temp_directory_path() / (name + ".actual")).string();
  std::ofstream(actual, std::ios::binary) << paper;
  const auto [e, p] = std::mismatch(expected.begin(), expected.end(), paper.begin(), paper.end());
  const auto line = std::count(expected.begin(), e, '\n') + 1;
  return ::testing::AssertionFailure()
         << name << ": " << expected.size() << " bytes expected, " << paper.size()
         << " printed; first difference at byte " << (e - expected.begin()) << ", line " << line
         << " (the paper is in " << actual << ")";
}

std::string answers(bool returnCopy, PaperKind paperKind) {
  // The enum counts from 0, so a value of 2 gives '3'.
  return std::string{returnCopy ? 'Y' : 'N', static_cast<char>('1' + static_cast<int>(paperKind)),
                     ' '};
}

std::string printWith(TestApp& t, bool returnCopy, PaperKind paperKind) {
  t.terminal.type(answers(returnCopy, paperKind));
  const Next next = printBooklet(t.app);
  EXPECT_EQ(next.screen, &editBooklet);
  EXPECT_TRUE(t.terminal.keys.empty());
  return t.port.paper;
}

int lineFeeds(const std::string& paper) {
  return static_cast<int>(std::count(paper.begin(), paper.end(), '\n'));
}

}  // namespace kestrano::test
