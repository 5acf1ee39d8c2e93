/*
 * Checks the message shown for a terminal smaller than 80 by 25. Line breaks move with the width,
 * so wording is compared after joining the lines, while fit and unbroken commands are checked line
 * by line. The full wording comes from a request for 200 by 100.
 */
#include "terminal/size_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace kestrano {
namespace {

// The words of the lines, in order, as one text.
std::string wordsOf(const std::vector<std::string>& lines) {
  std::string words, word;
  for (const std::string& line : lines) {
    // Extraction skips indentation and blank lines, so two wrappings of one text compare equal.
    std::istringstream in(line);
    while (in >> word) words += (words.empty() ? "" : " ") + word;
  }
  return words;
}

bool oneLineHolds(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(SizeRequest, FitsTheTerminalWholeAndSaysHowToGrowIt) {
  // The first two sizes are one row and one column short.
  for (const auto& [columns, rows] : {std::pair{80, 24}, {79, 25}, {60, 20}, {40, 30}}) {
    const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
    const auto lines = sizeRequest(columns, rows, false);
    ASSERT_LE(lines.size(), static_cast<size_t>(rows)) << size;
    for (const std::string& line : lines) {
      // Strictly less: at 80 columns a line has at most 79 characters.
      EXPECT_LT(line.size(), static_cast<size_t>(columns)) << line;
      for (const char ch : line) EXPECT_TRUE(ch >= ' ' && ch <= '~') << line;
    }
    // Nothing is lost at these sizes: the words of a wide terminal's request.
    std::string wide = wordsOf(sizeRequest(200, 100, false));
    // "200 x 100" is 9 characters long; only the size differs between the two requests.
    wide.replace(wide.find("200 x 100"), 9, size);
    EXPECT_EQ(wordsOf(lines), wide) << size;
    // The size and each command on one line, never broken.
    for (const std::string& part :
         {size, std::string("\"resize -s 25 80\""), std::string("\"tmux new-session -x 80 -y 25\""),
          std::string("\"resize-window -x 80 -y 25\"")})
      EXPECT_TRUE(oneLineHolds(lines, part)) << size << ": " << part;
    EXPECT_NE(wide.find("this one is " + size + "."), std::string::npos) << wide;
    EXPECT_NE(wide.find("KESTRANO starts as soon as the terminal is large enough; keys typed until "
                        "then are not kept."),
              std::string::npos);
  }
}

TEST(SizeRequest, OnceStartedTheScreensGoOn) {
  // The flag alone changes "starts" to "goes on".
  const std::string words = wordsOf(sizeRequest(80, 24, true));
  EXPECT_NE(words.find("KESTRANO goes on as soon as"), std::string::npos) << words;
  EXPECT_EQ(words.find("KESTRANO starts"), std::string::npos) << words;
}

TEST(SizeRequest, AVerySmallTerminalGetsWhatFits) {
  const auto lines = sizeRequest(20, 6, false);
  ASSERT_EQ(lines.size(), 6u);
  for (const std::string& line : lines) EXPECT_LT(line.size(), 20u) << line;
  // Searching back from position 0 can match only at the start, so this tests a prefix: the
  // opening words survive when the rest does not fit.
  EXPECT_EQ(wordsOf(lines).rfind("KESTRANO needs a terminal of at least 80 columns by 25", 0), 0u);
}

}  // namespace
}  // namespace kestrano
