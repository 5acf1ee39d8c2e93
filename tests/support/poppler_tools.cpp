/*
 * Runs poppler's commands through the shell and turns their output into values a test can check: a
 * report field, a list of placed words, or grey pixels. Problems in a command or its output are
 * recorded as test failures that do not stop the test, so callers still get whatever could be
 * read.
 */
#include "support/poppler_tools.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace kestrano::test {
namespace {

std::string unescaped(std::string text) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                          {"&quot;", "\""}, {"&apos;", "'"},
                                                          {"&#39;", "'"},   {"&amp;", "&"}};
  // &amp; comes last so that the text &amp;lt; ends as &lt; and is not decoded a second time into
  // <.
  for (auto [entity, ch] : entities) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;) {
      text.replace(at, std::strlen(entity), ch);
    }
  }
  return text;
}

}  // namespace

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  // The output is read to its end before pclose, which waits for the command and gives the exit
  // status checked below.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

std::string pdfInfo(const std::filesystem::path& pdf, const std::string& field) {
  const std::string info = run("pdfinfo " + quoted(pdf));
  std::smatch match;
  // The first group ties the field to the start of a line, so the value is in the second. The
  // field goes into the pattern unescaped and is read as a regular expression.
  if (!std::regex_search(info, match, std::regex("(^|\n)" + field + ":\\s*([^\n]*)"))) return {};
  return match[2];
}

std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf) {
  const std::string html = run("pdftotext -bbox " + quoted(pdf) + " -");
  const std::regex tags("<page |<word [^\n]*</word>");
  const std::regex word(
      "<word xMin=\"(-?[0-9.]+)\" yMin=\"(-?[0-9.]+)\" xMax=\"(-?[0-9.]+)\" "
      "yMax=\"(-?[0-9.]+)\">([^<]*)</word>");
  std::vector<PdfWord> words;
  // Each page tag adds one before its words come, so words on the first page get sheet 0.
  int sheet = -1;
  for (std::sregex_iterator it(html.begin(), html.end(), tags), end; it != end; ++it) {
    const std::string tag = it->str();
    std::smatch m;
    if (tag == "<page ") {
      ++sheet;
    } else if (std::regex_match(tag, m, word)) {
      words.push_back({sheet, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                       unescaped(m[5])});
    } else {
      // A word tag that the stricter pattern rejects fails the test here, so it is not dropped
      // silently.
      ADD_FAILURE() << "pdftotext gave " << tag;
    }
  }
  return words;
}

bool Picture::dark(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] < 128;
}

Picture readPnm(const std::string& data) {
  std::istringstream header(data);
  std::string magic;
  int maxValue = 0;
  Picture picture;
  header >> magic >> picture.width >> picture.height >> maxValue;
  EXPECT_TRUE((magic == "P5" || magic == "P6") && maxValue == 255) << magic;
  const size_t channels = magic == "P6" ? 3 : 1;
  // Extraction stops right after the maximum value, and one whitespace byte separates it from the
  // pixels: in "P5\n2 1\n255\n" the position is 10 and the pixels start at 11.
  const size_t start = std::min(static_cast<size_t>(header.tellg()) + 1, data.size());
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  EXPECT_EQ(data.size() - start, count * channels);
  picture.grey.resize(std::min(count, (data.size() - start) / channels));
  // Short data lowers the height to the whole rows present, which keeps the bounds check in dark()
  // within grey: width 4 with 10 grey bytes gives height 2.
  picture.height = static_cast<int>(
      picture.width > 0 ? picture.grey.size() / static_cast<size_t>(picture.width) : 0);
  for (size_t i = 0; i < picture.grey.size(); ++i) {
    picture.grey[i] = static_cast<std::uint8_t>(data[start + i * channels]);
  }
  return picture;
}

}  // namespace kestrano::test
