#pragma once

// A coupon's scan line drawn in OCR-A at 10 characters to the inch, one
// character a cell of the page's grid: its glyphs as shapes (a remittance
// scanner reads their pixels) and, for a program reading the page, its
// characters as text no one sees.

#include <cairo.h>

#include <array>
#include <string>
#include <string_view>

#include "drawing/page_canvas.hpp"

namespace kestrano {

class ScanLineFont {
 public:
  // OCR-A as fontconfig finds it (Debian's fonts-ocr-a). Throws DrawingError
  // when it is not installed.
  ScanLineFont();
  // The font loaded once for the life of the process.
  static const ScanLineFont& shared();
  ~ScanLineFont();
  ScanLineFont(const ScanLineFont&) = delete;
  ScanLineFont& operator=(const ScanLineFont&) = delete;

  const std::string& path() const { return path_; }
  // How high a digit's ink stands above the baseline, in points.
  double inkHeight() const { return inkHeight_; }

  // Draws the line's characters in the cells from `left` on, on `baseline`.
  void draw(PageCanvas& canvas, double left, double baseline, std::string_view line) const;

 private:
  std::string path_;
  cairo_font_face_t* face_ = nullptr;
  cairo_scaled_font_t* scaled_ = nullptr;
  double inkHeight_ = 0;
  std::array<unsigned long, 128> glyphs_{};
  std::array<GlyphShape, 128> shapes_{};  // made for the characters a line may hold
};

}  // namespace kestrano
