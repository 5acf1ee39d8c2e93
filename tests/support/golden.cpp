/*
 * Renders a screen as two texts, one of characters and one of colours, and compares a text byte
 * for byte with a stored file. Only after a mismatch is the text split into lines, to build the
 * failure message. In update mode the same call writes the file and passes without comparing.
 * Another function goes the opposite way, from UTF-8 to screen bytes.
 */
#include "support/golden.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "rules/cp437.hpp"

namespace kestrano::test {
namespace {

std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(KESTRANO_SOURCE_DIR) / "tests" / "golden" / name;
}

// Only the exact value 1 turns rewriting on; unset, empty or "0" leaves the comparison in force.
bool updating() {
  const char* value = std::getenv("KESTRANO_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

}  // namespace

std::string glyphs(std::string_view shown, int times) {
  // The program's own glyph table read backwards, so that the PC's graphic
  // glyphs for the control codes (► for 16) are found too.
  std::string bytes;
  for (size_t i = 0; i < shown.size();) {
    const auto lead = static_cast<unsigned char>(shown[i]);
    // The lead byte gives the length, and the shifted mask keeps its payload bits: for ─ (E2 94
    // 80) the length is 3, the mask 0x0f leaves 2, and the next two bytes make it 0x94, then
    // 0x2500.
    const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t ch = length == 1 ? lead : lead & (0x3f >> (length - 1));
    for (int k = 1; k < length && i + static_cast<size_t>(k) < shown.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(shown[i + static_cast<size_t>(k)]) & 0x3f);
    }
    i += static_cast<size_t>(length);
    // Printable ASCII stands for itself; other characters are searched for in the table, where the
    // lowest matching byte wins. With no match the byte stays -1, which fails the test below
    // without stopping it.
    int byte = ch >= 32 && ch < 127 ? static_cast<int>(ch) : -1;
    for (int b = 0; byte < 0 && b < 256; ++b) {
      if (cp437Glyph(static_cast<std::uint8_t>(b)) == ch) byte = b;
    }
    EXPECT_GE(byte, 0) << "no code page 437 byte shows U+" << std::hex << static_cast<int>(ch);
    bytes += static_cast<char>(byte);
  }
  std::string result;
  for (int i = 0; i < times; ++i) result += bytes;
  return result;
}

std::string screenText(const Screen& screen) {
  std::string text;
  for (int r = 1; r <= screenRows; ++r) {
    std::string row = screen.rowText(r);
    // In a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(' ') + 1);
    text += utf8FromCp437(row) + "\n";
  }
  return text;
}

std::string colourMap(const Screen& screen) {
  std::map<std::pair<int, int>, char> letters;
  std::string legend, rows;
  for (int r = 1; r <= screenRows; ++r) {
    for (int c = 1; c <= screenColumns; ++c) {
      const Cell& cell = screen.at(r, c);
      const std::pair<int, int> pair(cell.fg, cell.bg);
      auto found = letters.find(pair);
      if (found == letters.end()) {
        // Taken before the pair is inserted, so the first pair gets a and the second b.
        const char letter = static_cast<char>('a' + letters.size());
        found = letters.emplace(pair, letter).first;
        legend += std::string(1, letter) + ": " + std::to_string(pair.first) + " on " +
                  std::to_string(pair.second) + "\n";
      }
      rows += found->second;
    }
    rows += "\n";
  }
  return legend + rows;
}

::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& name) {
  const std::filesystem::path path = goldenPath(name);
  if (updating()) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure()
           << "no golden file " << path << " (KESTRANO_UPDATE_GOLDEN=1 writes it); the screen:\n"
           << actual;
  }
  const std::string expected((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (actual == expected) return ::testing::AssertionSuccess();
  // Splitting drops a final newline, so texts that differ only there list no line and show just
  // the whole text.
  const std::vector<std::string> want = lines(expected), got = lines(actual);
  auto failure = ::testing::AssertionFailure();
  failure << "differs from " << path << ":\n";
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "(none)";
    const std::string g = i < got.size() ? got[i] : "(none)";
    if (w != g)
      failure << "line " << i + 1 << "\n  expected: " << w << "\n  actual:   " << g << "\n";
  }
  return failure << "the whole of it:\n" << actual;
}

}  // namespace kestrano::test
