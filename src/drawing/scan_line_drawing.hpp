#pragma once

// A coupon's scan line drawn in OCR-A at 10 characters to the inch, one
// character a cell of the page's grid, as text that a program reading the
// page finds (a remittance scanner reads its pixels).

#include <cairo.h>

#include <string>
#include <string_view>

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

  // Draws the line's characters in the cells from `left` on, on the line
  // whose top is `top` (points), its digits centred in the line's height.
  void draw(cairo_t* cr, double left, double top, std::string_view line) const;

 private:
  std::string path_;
  cairo_font_face_t* face_ = nullptr;
  cairo_matrix_t matrix_{};
  double baseline_ = 0;  // below the line's top
  unsigned long glyphs_[128] = {};
};

}  // namespace kestrano
