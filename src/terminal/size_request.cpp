#include "terminal/size_request.hpp"

#include <sstream>
#include <utility>

#include "console/screen.hpp"

namespace kestrano {
namespace {

// Joins the words of a command, so that it is never broken across lines.
constexpr char joined = '\x1f';

// The paragraph's words laid into lines of at most `width` characters, the
// lines after the first indented by `indent`. A
// command wider than a line is broken at its blanks after all, and a word
// still wider is cut.
void wrapInto(std::vector<std::string>& lines, const std::string& paragraph, size_t width,
              size_t indent) {
  std::istringstream words(paragraph);
  std::vector<std::string> pieces;
  for (std::string word; words >> word;) {
    const bool breaks = word.size() > width - indent;
    std::string piece;
    for (const char ch : word) {
      if (ch != joined) {
        piece += ch;
      } else if (breaks) {
        pieces.push_back(piece);
        piece.clear();
      } else {
        piece += ' ';
      }
    }
    pieces.push_back(piece.substr(0, width - indent));
  }
  std::string line;
  for (const std::string& piece : pieces) {
    if (!line.empty() && line.size() + 1 + piece.size() > width) {
      lines.push_back(line);
      line.assign(indent, ' ');
    }
    if (!line.empty() && line.back() != ' ') line += ' ';
    line += piece;
  }
  if (!line.empty()) lines.push_back(line);
}

std::string command(std::string words) {
  for (char& ch : words)
    if (ch == ' ') ch = joined;
  return words;
}

}  // namespace

std::vector<std::string> sizeRequest(int columns, int rows, bool started) {
  const std::string needed =
      std::to_string(screenColumns) + " columns by " + std::to_string(screenRows) + " rows";
  const std::string size = std::to_string(columns) + " x " + std::to_string(rows);
  // Each paragraph with the indent of its lines after the first; an empty one is a blank line.
  const std::pair<std::string, size_t> paragraphs[] = {
      {"KESTRANO needs a terminal of at least " + needed + "; this one is " + command(size) + ".",
       0},
      {"", 0},
      {"To make it larger:", 0},
      {"- drag the window's corner, or choose 80 x 25 in the terminal's settings;", 2},
      {"- in an xterm-like terminal, run " + command("\"resize -s 25 80\"") + " before KESTRANO;",
       2},
      {"- in tmux, start it with " + command("\"tmux new-session -x 80 -y 25\"") + ", or give " +
           command("\"resize-window -x 80 -y 25\"") + " at its prompt " + command("(Ctrl-b :)") +
           ".",
       2},
      {"", 0},
      {std::string(started ? "KESTRANO goes on" : "KESTRANO starts") +
           " as soon as the terminal is large enough; keys typed until then are not kept.",
       0},
  };
  const size_t width = columns > 1 ? static_cast<size_t>(columns - 1) : 1;
  std::vector<std::string> lines;
  for (const auto& [paragraph, indent] : paragraphs) {
    if (paragraph.empty()) lines.emplace_back();
    wrapInto(lines, paragraph, width, indent < width ? indent : 0);
  }
  if (rows >= 0 && lines.size() > static_cast<size_t>(rows))
    lines.resize(static_cast<size_t>(rows));
  return lines;
}

}  // namespace kestrano
