#pragma once

// What is drawn on a page beside its cells (a coupon's payment code): black
// rectangles and glyph outlines. Each PDF writer draws them its own way; a
// cairo context draws them for pictures and cairo's pages.

#include <cairo.h>

#include <span>
#include <string>

namespace kestrano {

// A rectangle on the page in points, y running down.
struct PointBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

class PageCanvas {
 public:
  virtual ~PageCanvas() = default;
  // In black, as one shape, so that touching rectangles show no seam.
  virtual void fillRectangles(std::span<const PointBox> boxes) = 0;
  // Outlines of a font's glyphs at their pen positions, in black: shapes,
  // not text, so that the page's text stays the printer's paper alone.
  virtual void fillGlyphs(cairo_scaled_font_t* font, std::span<const cairo_glyph_t> glyphs) = 0;
};

// Draws on a cairo context. Each glyph's outline is recorded once for the
// life of the process and drawn from there: a cairo PDF then holds one copy
// of each glyph (a form it draws again and again), not an outline per use.
class CairoCanvas : public PageCanvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {}
  void fillRectangles(std::span<const PointBox> boxes) override;
  void fillGlyphs(cairo_scaled_font_t* font, std::span<const cairo_glyph_t> glyphs) override;

 private:
  cairo_t* cr_;
};

// A glyph's outline as PDF path operators, in the font's units at its size
// with y running up, filled; made once for the life of the process.
const std::string& glyphOutlinePdf(cairo_scaled_font_t* font, unsigned long glyph);

}  // namespace kestrano
