// The error display: what went wrong on the bottom row, then the main menu.

#include <algorithm>
#include <string>
#include <vector>

#include "rules/message_text.hpp"
#include "screens/error_trap.hpp"
#include "screens/screens.hpp"

namespace kestrano {

namespace {

constexpr int screenColumns = 80;
constexpr int detailRows = 3;

// The words in lines of the screen's width, broken at blanks where they can
// be; at most `most` lines, the last cut with "..." when more are left.
std::vector<std::string> wrapped(const std::string& words, size_t most) {
  const auto width = static_cast<size_t>(screenColumns);
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < words.size() && lines.size() < most) {
    while (at < words.size() && words[at] == ' ') ++at;
    size_t end = std::min(words.size(), at + width);
    if (end < words.size()) {
      const size_t blank = words.rfind(' ', end);
      if (blank != std::string::npos && blank > at) end = blank;
    }
    lines.push_back(words.substr(at, end - at));
    at = end;
  }
  while (at < words.size() && words[at] == ' ') ++at;
  if (at < words.size() && !lines.empty()) {
    std::string& last = lines.back();
    last = last.substr(0, std::min(last.size(), width - 3)) + "...";
  }
  return lines;
}

// The device's words (which file, folder or queue, and why) on the rows just
// above the message, where the answer typed on the bottom row never reaches.
void writeDetail(Console& console, const std::string& detail) {
  if (detail.empty()) return;
  const std::vector<std::string> lines = wrapped(cp437Shown(detail), detailRows);
  int row = 25 - static_cast<int>(lines.size());
  for (const std::string& line : lines) console.writeAt(row++, 1, line);
}

}  // namespace

Next showError(App& app, int code, const std::string& detail) {
  Console& console = app.console;
  console.clearScreen();
  console.errorTones();
  writeDetail(console, detail);
  console.writeAt(25, 1, errorMessage(code));
  console.readLine("", true, false);
  return {mainMenu};
}

}  // namespace kestrano
