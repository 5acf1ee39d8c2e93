/*
 * Draws a line of text in OCR-A, one character to a cell of fixed width. The constructor measures
 * the digit zero once to settle the font size, baseline and glyph numbers, and draw only reads
 * these. Callers share one font through shared(), and a font that is missing or has no zero ends
 * in a DrawingError.
 */
#include "drawing/scan_line_drawing.hpp"

#include <memory>
#include <vector>

#include "drawing/freetype_face.hpp"
#include "drawing/installed_fonts.hpp"
#include "drawing/page_drawing.hpp"
#include "paper/sheet_layout.hpp"

namespace kestrano {

ScanLineFont::ScanLineFont() : path_(installedFontFile("OCRA")) {
  if (path_.empty())
    throw DrawingError("the scan line's font, OCR-A (fonts-ocr-a), is not installed");
  FreeTypeFace ft(path_, "cannot read the scan line's font " + path_);
  FT_Face face = ft.face();
  // The size that gives a digit's advance 7.2 pt: 10 characters to the inch.
  const FT_UInt zero = FT_Get_Char_Index(face, '0');
  if (zero == 0 || FT_Load_Glyph(face, zero, FT_LOAD_NO_SCALE) != 0) {
    throw DrawingError("the scan line's font " + path_ + " has no digits");
  }
  const double advance = static_cast<double>(face->glyph->metrics.horiAdvance);
  // Font units scale by size / units_per_EM, so an em of 1000 and an advance of 600 give 7.2 *
  // 1000 / 600 = 12 points.
  const double size = cellWidth * face->units_per_EM / advance;
  const double digitTop =
      static_cast<double>(face->glyph->metrics.horiBearingY) * size / face->units_per_EM;
  const double digitBottom =
      digitTop - static_cast<double>(face->glyph->metrics.height) * size / face->units_per_EM;
  baseline_ = (lineHeight + digitTop + digitBottom) / 2;
  cairo_matrix_init_scale(&matrix_, size, size);
  for (unsigned c = 32; c < 127; ++c) glyphs_[c] = FT_Get_Char_Index(face, c);

  face_ = ft.giveToCairo();
}

const ScanLineFont& ScanLineFont::shared() {
  // Made on the first call; if the constructor throws, the next call tries again.
  static const ScanLineFont font;
  return font;
}

ScanLineFont::~ScanLineFont() {
  cairo_font_face_destroy(face_);
}

void ScanLineFont::draw(cairo_t* cr, double left, double top, std::string_view line) const {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto ch = static_cast<unsigned char>(line[i]);
    // Placed from its index, not the previous glyph's advance, so rounding never builds up along
    // the line. Bytes from 128 up take glyph 0, the font's missing-character glyph.
    glyphs.push_back(
        {ch < 128 ? glyphs_[ch] : 0, left + static_cast<double>(i) * cellWidth, top + baseline_});
    // One byte to one glyph, which lets a PDF keep the line as text that can be searched and
    // copied.
    clusters.push_back({1, 1});
  }
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_face(cr, face_);
  cairo_set_font_matrix(cr, &matrix_);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_show_text_glyphs(cr, line.data(), static_cast<int>(line.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(),
                         static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
  cairo_font_options_destroy(options);
  cairo_restore(cr);
}

}  // namespace kestrano
