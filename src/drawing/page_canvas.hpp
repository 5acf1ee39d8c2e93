#pragma once

// What is drawn on a page beside its cells (a coupon's payment code): the
// dark modules of a code and glyph outlines. Each PDF writer draws them its
// own way; a cairo context draws them for pictures and cairo's pages.

#include <cairo.h>

#include <span>
#include <string>
#include <string_view>

#include "pages/sheet_layout.hpp"

namespace kestrano {

// Where a code's modules lie on the page: the top left corner of module
// (0, 0) and a module's size across and down, in points, y running down.
struct ModuleGrid {
  double left = 0;
  double top = 0;
  double moduleWidth = 0;
  double moduleHeight = 0;
};

// Dark modules side by side in a row of a code, or a block of them, in whole modules.
struct ModuleRun {
  int column = 0;
  int row = 0;
  int columns = 1;
  int rows = 1;
};

// A glyph's outline, made once and kept for the life of the process: as PDF
// path operators in points from the pen (y running up), filled, and as a
// cairo recording of it in black, its origin at the pen.
struct GlyphShape {
  std::string pdf;
  cairo_surface_t* recording = nullptr;
  double size = 0;  // the font's, in points: a box round the pen twice as big holds the glyph
};

// A glyph shape at its pen position on the page, y running down.
struct PlacedShape {
  const GlyphShape* shape = nullptr;
  double x = 0;
  double y = 0;
};

class PageCanvas {
 public:
  virtual ~PageCanvas() = default;
  // In black, as one shape, so that touching modules show no seam.
  virtual void fillModules(const ModuleGrid& grid, std::span<const ModuleRun> runs) = 0;
  // In black: shapes, not text, so that the page's text stays the printer's paper alone.
  virtual void fillShapes(std::span<const PlacedShape> shapes) = 0;
  // Characters of printable ASCII a reader of the page finds at these cells
  // (from `left`, one a cell, on `baseline`) and no one sees: the text of
  // what shapes drew. A picture has nothing to do for them.
  virtual void hiddenText(std::string_view /*text*/, double /*left*/, double /*baseline*/) {}
  // Characters of printable ASCII in the grid's font at `size` points from
  // a pen at (x, baseline), seen but not read back as the page's text (which
  // stays the printer's paper alone); false when this canvas draws no text,
  // and the caller draws the glyphs' shapes instead.
  virtual bool seenText(std::string_view /*text*/, double /*x*/, double /*baseline*/,
                        double /*size*/) {
    return false;
  }
};

// Draws on a cairo context. A shape is painted from its recording: a cairo
// PDF then holds one copy of each glyph (a form it draws again and again),
// not an outline per use.
class CairoCanvas : public PageCanvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {}
  void fillModules(const ModuleGrid& grid, std::span<const ModuleRun> runs) override;
  void fillShapes(std::span<const PlacedShape> shapes) override;

 private:
  cairo_t* cr_;
};

// The shape of one of a font's glyphs; the caller keeps it for the life of
// the process (and frees its recording, if ever).
GlyphShape makeGlyphShape(cairo_scaled_font_t* font, unsigned long glyph);

}  // namespace kestrano
