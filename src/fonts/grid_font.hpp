#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>

namespace kestrano {

// The monospaced font that draws code page 437 cells on the 7.2 x 12 pt grid.
// Box drawing and block glyphs get a font matrix of their own, stretched so
// that they fill the whole line and overlap the next a little: frames and
// rules then join from cell to cell and line to line.
class GridFont {
 public:
  // Throws DrawingError when the font file is missing or unreadable.
  explicit GridFont(const std::string& path);
  // The font of `path`, loaded once for the life of the process: a face
  // loaded for each document costs its time and, in cairo's caches, memory.
  static const GridFont& shared(const std::string& path);
  ~GridFont();
  GridFont(const GridFont&) = delete;
  GridFont& operator=(const GridFont&) = delete;

  struct Glyph {
    unsigned long index = 0;  // 0 (the font's missing glyph) when the font lacks it
    bool stretched = false;   // box drawing or block: drawn with boxMatrix
    bool blank = true;        // nothing to draw
  };

  // What a PDF's font description tells of the font, in thousandths of an em.
  struct Facts {
    std::string postScriptName;
    double bbox[4] = {};  // left, bottom, right, top
    double ascent = 0;
    double descent = 0;
    double capHeight = 0;
    double advance = 0;  // every glyph's: the font is monospaced
  };

  cairo_font_face_t* face() const { return face_; }
  const std::string& path() const { return path_; }
  const Facts& facts() const { return facts_; }
  const Glyph& glyph(std::uint8_t byte) const { return glyphs_[byte]; }

  const cairo_matrix_t& textMatrix() const { return textMatrix_; }
  const cairo_matrix_t& boxMatrix() const { return boxMatrix_; }
  double textBaseline() const { return textBaseline_; }  // below a line's top, points
  double boxBaseline() const { return boxBaseline_; }
  // Where a byte's glyph inks its line, in points below the line's top; the
  // top at or below the bottom for a glyph that inks nothing.
  float inkTop(std::uint8_t byte) const { return inkTop_[byte]; }
  float inkBottom(std::uint8_t byte) const { return inkBottom_[byte]; }

 private:
  cairo_font_face_t* face_ = nullptr;
  std::string path_;
  Facts facts_;
  std::array<Glyph, 256> glyphs_{};
  cairo_matrix_t textMatrix_{};
  cairo_matrix_t boxMatrix_{};
  double textBaseline_ = 0;
  double boxBaseline_ = 0;
  std::array<float, 256> inkTop_{};
  std::array<float, 256> inkBottom_{};
};

// The font to draw with: the one asked for, else $KESTRANO_FONT, else the
// installed DejaVu Sans Mono. Throws DrawingError when it is not installed.
std::string gridFontPath(const std::string& chosen = {});

}  // namespace kestrano
