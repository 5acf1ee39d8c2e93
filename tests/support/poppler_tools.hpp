#pragma once

// The files and tools the drawing tests check PDFs and pictures with:
// poppler's pdfinfo, pdftotext and pdftoppm, run as commands.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrano::test {

std::string readFile(const std::filesystem::path& path);

// What a command printed on its standard output; a command that cannot run
// or fails is a test failure.
std::string run(const std::string& command);

std::string quoted(const std::filesystem::path& path);

// One field of pdfinfo's report ("Pages", "Page size", "Title"), empty when absent.
std::string pdfInfo(const std::filesystem::path& pdf, const std::string& field);

// A word as pdftotext -bbox finds it: its sheet (from 0) and box in points.
struct PdfWord {
  int sheet = 0;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;  // UTF-8
};
std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf);

// A grey picture: a binary PGM, or a PPM's first channel.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;
  bool dark(int x, int y) const;  // false outside the picture
};
Picture readPnm(const std::string& data);

}  // namespace kestrano::test
