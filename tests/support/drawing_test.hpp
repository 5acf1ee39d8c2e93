#pragma once

// What the page drawing tests share: the print fixtures, and a directory to
// write PDFs of them into.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "drawing/page_drawing.hpp"
#include "pages/page_model.hpp"

namespace kestrano::test {

namespace fs = std::filesystem;

inline std::string fixture(const std::string& name) {
  std::ifstream in(std::string(KESTRANO_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

inline DrawingOptions onSheet(SheetKind sheet, std::string fontPath = {}) {
  DrawingOptions options;
  options.sheet = sheet;
  options.fontPath = std::move(fontPath);
  return options;
}

// Each test in a directory of its own.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("kestrano-pages-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<Page> pagesOf(const std::string& job, PaperKind paper) {
    std::vector<Page> pages;
    PageModel model(paper, [&](const Page& page) { pages.push_back(page); });
    model.feed(job);
    model.finish();
    return pages;
  }

  // The job through the page model straight into a PDF file.
  fs::path writePdf(const std::string& name, const std::string& job, PaperKind paper,
                    DrawingOptions options = {}, const std::string& title = {}) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    PdfWriter writer(
        paper,
        [&](std::span<const std::uint8_t> bytes) {
          out.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
        },
        std::move(options), title);
    PageModel model(paper, [&](const Page& page) { writer.addPage(page); });
    model.feed(job);
    model.finish();
    writer.finish();
    return path;
  }

  fs::path dir_;
};

}  // namespace kestrano::test
